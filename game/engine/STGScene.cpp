#include "game/engine/STGScene.h"

#include "game/engine/ContextSwitch.h"
#include "game/engine/ScriptStack.h"
#include "game/engine/StateHash.h"

#include <cstddef>
#include <typeinfo>

#if KARVELLE_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace Qor {

namespace {

// AddressSanitizer must be told of every switch and of the bounds of the stack being entered.
// Only one script exists at a time, on the main thread, so the bounds live here.
#if KARVELLE_ASAN
const void* scriptStackBottom = nullptr;
const void* callerStackBottom = nullptr;
std::size_t callerStackSize = 0;

void BeginSwitchToScript(void** fakeStack) {
    __sanitizer_start_switch_fiber(fakeStack, scriptStackBottom, kScriptStackSize);
}

void BeginSwitchToCaller(void** fakeStack) {
    __sanitizer_start_switch_fiber(fakeStack, callerStackBottom, callerStackSize);
}

void EndSwitchOnCaller(void* fakeStack) {
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
}

void EndSwitchOnScript(void* fakeStack) {
    __sanitizer_finish_switch_fiber(fakeStack, &callerStackBottom, &callerStackSize);
}

// Frames of an abandoned script never returned, so their poisoned red zones are still marked.
void ForgetOldScript(void* top) {
    scriptStackBottom = static_cast<unsigned char*>(top) - kScriptStackSize;
    ASAN_UNPOISON_MEMORY_REGION(scriptStackBottom, kScriptStackSize);
}
#else
void BeginSwitchToScript(void**) {}
void BeginSwitchToCaller(void**) {}
void EndSwitchOnCaller(void*) {}
void EndSwitchOnScript(void*) {}
void ForgetOldScript(void*) {}
#endif

} // namespace

STGScene::~STGScene() = default;

void STGScene::DrawBackground(Vesk::Game::Graphics3D*) {}

void STGScene::DrawOverlay(Vesk::Game::Graphics2D*) {}

void STGScene::AddToHash(StateHash& hash) const {
    hash.AddText("scene type", typeid(*this).name());
    hash.Add("scene frame", frame);
    hash.Add("finished", finished);
    hash.Add("isBoss", isBoss);
}

void STGScene::Start(void* top) {
    ForgetOldScript(top);
    auto entry = [](void* scene) noexcept {
        EndSwitchOnScript(nullptr);
        RunScript(static_cast<STGScene*>(scene));
    };
    void* fakeStack = nullptr;
    BeginSwitchToScript(&fakeStack);
    qor_context_start(&callerStackPointer, top, kScriptStackSize, entry, this);
    EndSwitchOnCaller(fakeStack);
}

void STGScene::Resume() {
    void* fakeStack = nullptr;
    BeginSwitchToScript(&fakeStack);
    // The switch empties scriptStackPointer on the way in, and the script's next Yield empties
    // callerStackPointer on the way back.
    qor_context_switch(&callerStackPointer, &scriptStackPointer);
    EndSwitchOnCaller(fakeStack);
}

void STGScene::Yield() {
    void* fakeStack = nullptr;
    BeginSwitchToCaller(&fakeStack);
    qor_context_switch(&scriptStackPointer, &callerStackPointer);
    EndSwitchOnScript(fakeStack);
}

void STGScene::Finish() {
    finished = true;
    if (callerStackPointer) Yield();
}

void STGScene::Wait(int n) {
    for (int i = 0; i < n; ++i)
        Yield();
}

void STGScene::RunScript(STGScene* scene) noexcept {
    scene->Yield();
    scene->Run();
    for (;;)
        scene->Yield();
}

} // namespace Qor
