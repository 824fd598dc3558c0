/*
 * Runs one catalogue scene on a real play screen and logs what the game does. The constructor
 * points the game's global hooks at the functions here, then builds the panel; those functions
 * find the open runner through one shared pointer, so only one run can be logged at a time. A step
 * callback advances the count that stamps every log entry. Closing the run drops the panel but
 * keeps the logs for the query methods.
 */
#include "SceneRunner.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "fuzz/MemoryStreams.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/ReplayData.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"
#include "game/engine/Item.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Shot.h"
#include "game/stages/MakeStage.h"
#include "platform_test.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneCatalogue.h"
#include "wcharconv.h"

namespace SceneTesting {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The runner whose run is open; one at a time.
SceneRunner* active = nullptr;
// Set by the constructor before the panel is made, because makeStage receives only a stage number
// and has to find the chosen row here.
const SceneRow* firstScene = nullptr;

// Tests the three known bases in turn; whatever matches none of them is reported as an item.
const char* listOf(const Qor::Sprite& object) {
    if (dynamic_cast<const Qor::Enemy*>(&object)) return "enemy";
    if (dynamic_cast<const Qor::Effect*>(&object)) return "effect";
    if (dynamic_cast<const Qor::Shot*>(&object)) return "shot";
    return "item";
}

void objectAdded(Qor::GamePanel&, const Qor::Sprite& object) {
    if (!active) return;
    const auto* enemy = dynamic_cast<const Qor::Enemy*>(&object);
    // The count rises only when the step callback runs, so an object added while it still reads 0
    // is logged as step 1. That includes objects added while the panel is being constructed.
    active->added.push_back({active->Steps() + 1, listOf(object), TypeName(typeid(object)),
                             object.x, object.y, object.vx, object.vy, enemy ? enemy->hp : 0});
    // The entry is passed by reference into the vector, so a listener that wants to keep it must
    // copy it: the next logged object may move the storage.
    if (active->onAdded) active->onAdded(object, active->added.back());
}

// Passes the sound on to the usual recorder first, since this function takes that recorder's place
// as watcher during a run.
void soundStarted(const wchar_t* file) {
    ScreenTesting::RecordSound(file);
    if (active) active->heard.push_back({active->Steps() + 1, WideText::ToUtf8(file)});
}

// The catalogue's scene first; the real stages after a clear.
Qor::STGScene* makeStage(int stage) {
    if (stage == 0) return firstScene ? firstScene->make() : nullptr;
    return Qor::MakeStage(stage);
}

// A replay of the options' inputs, or of no input at all: every step's word 0.
Vesk::Ptr<Qor::ReplayData> emptyReplay(const RunOptions& options) {
    // Two pointers share one stream: WriteReplay fills it through the base type, and the concrete
    // type gives the bytes back for reading.
    auto out = Vesk::MakePtr<Fuzz::MemoryOutStream>();
    Vesk::Ptr<Vesk::OutStream> stream = out;
    Qor::WriteReplay(stream, options.difficulty, options.ship, options.seed, L"scene", 0,
                     options.inputs ? *options.inputs : Qor::InputRecord(Qor::kReplayMaxSections));
    return Vesk::MakePtr<Qor::ReplayData>(
        Vesk::Ptr<Vesk::InStream>(Vesk::MakePtr<Fuzz::MemoryInStream>(out->bytes)));
}

} // namespace

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter. As an example,
    // "N3Qor6Stage1E" becomes "Qor::Stage1"; on failure the mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : type.name();
}

SceneRunner::SceneRunner(const std::string& scene, RunOptions options)
    : onAdded(std::move(options.onAdded)) {
    firstScene = FindScene(scene);
    EXPECT_TRUE(firstScene) << "no scene " << scene << " in the catalogue";
    if (!firstScene) return;
    PlayTesting::InstallHooks();
    // These assignments follow InstallHooks so that they override what it set.
    Qor::playHooks.makeStage = makeStage;
    Qor::playHooks.makeShip = Qor::MakeShip;
    Qor::playHooks.objectAdded = objectAdded;
    PlayTesting::clockValue = options.seed;
    Qor::soundWatcher = soundStarted;
    Qor::ClearStartedSounds();
    ScreenTesting::ReleaseInput();
    // Must precede the panel's construction, or the hooks would find no runner and drop everything
    // added or started there.
    active = this;
    run = options.replay ? Vesk::MakePtr<Qor::GamePanel>(emptyReplay(options))
                         : Vesk::MakePtr<Qor::GamePanel>(options.ship, options.difficulty);
    Vesk::Game::Frame::GetInstance()->AddPanel(run);
    // Counting here rather than in Step also covers callers that hold their own keys and call
    // Update on the panel directly.
    PlayTesting::StepCallbacks().push_back([this](Qor::GamePanel&) { ++steps; });
    if (options.untouchable && run->player) PlayTesting::Untouchable(*run);
}

SceneRunner::~SceneRunner() {
    Close();
    Vesk::Game::Frame::GetInstance()->panels.clear();
    Qor::playHooks.objectAdded = nullptr;
    Qor::soundWatcher = ScreenTesting::RecordSound;
    PlayTesting::InstallHooks();
    if (active == this) active = nullptr;
}

// Releases all keys before updating, then compares the count to tell whether the update really ran
// a step.
bool SceneRunner::Step() {
    if (!run) return false;
    const int32_t before = steps;
    ScreenTesting::HoldKeys({});
    run->Update();
    return steps != before;
}

// The target is an absolute step count: after RunTo(60), RunTo(120) runs 60 more, and a target
// already reached returns true without stepping.
bool SceneRunner::RunTo(int32_t step) {
    while (steps < step)
        if (!Step()) return false;
    return true;
}

// Needs an open run and does not advance it. The target and depth buffer are cleared first so that
// nothing of an earlier frame shows through.
std::vector<uint32_t> SceneRunner::DrawFrame(bool sceneryOnly) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    IDirect3DDevice9* device = graphics->GetDevice().Get();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Vesk::Game::Graphics3D* g3 = graphics->CreateGraphics3D();
    run->Draw3D(g3);
    delete g3;
    if (!sceneryOnly) {
        Vesk::Game::Graphics2D* g2 = graphics->CreateGraphics2D();
        run->Draw2D(g2);
        delete g2;
    }
    return PlatformTest::ReadBackBuffer(device, 0, 0, kScreenWidth, kScreenHeight);
}

void SceneRunner::Close() {
    if (!run) return;
    // The frame has shared the panel since AddPanel, so both it and run must let go before the
    // panel can be deleted.
    Vesk::Game::Frame::GetInstance()->panels.clear();
    run.Reset();
    Qor::currentGamePanel = nullptr;
}

std::vector<Added> SceneRunner::AddedTo(const std::string& list) const {
    std::vector<Added> found;
    std::copy_if(added.begin(), added.end(), std::back_inserter(found),
                 [&](const Added& a) { return a.list == list; });
    return found;
}

std::vector<Added> SceneRunner::AddedOf(const std::string& type) const {
    std::vector<Added> found;
    std::copy_if(added.begin(), added.end(), std::back_inserter(found),
                 [&](const Added& a) { return a.type == type; });
    return found;
}

// A step appears once per start, so a sound started twice in one step is listed twice.
std::vector<int32_t> SceneRunner::StepsHeard(const std::string& name) const {
    std::vector<int32_t> found;
    for (const Heard& h : heard)
        if (h.name == name) found.push_back(h.step);
    return found;
}

namespace {

ScreenTesting::ScreenEnvironment* display = nullptr;

} // namespace

bool PrepareDisplay() {
    display = new ScreenTesting::ScreenEnvironment();
    display->SetUp();
    // On failure the environment stays allocated, so ReleaseDisplay can still remove its folder.
    if (Vesk::Game::Graphics::GetInstance()->GetDevice()) return true;
    std::fputs("no display for the play screen\n", stderr);
    return false;
}

// Stays in the removed folder: what the program writes at exit (the music room's record) then
// goes nowhere.
void ReleaseDisplay() {
    if (!display) return;
    // The folder goes first because its path belongs to the environment deleted next.
    std::filesystem::remove_all(display->dir);
    delete display;
    display = nullptr;
}

} // namespace SceneTesting
