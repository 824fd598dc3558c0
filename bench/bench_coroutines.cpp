// Cost of one Resume+Yield round trip of a scene script, and of the two stack switches under it.
#include "game/engine/ContextSwitch.h"
#include "game/engine/STGScene.h"
#include "game/engine/ScriptStack.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>

extern "C" {
// Both implementations share these two signatures, so RawRoundTrip can time either through plain
// function pointers. In a switch, the first argument is the slot of the side being left and the
// second the slot of the side to resume.
void bench_ucontext_switch(void** save, void** load);
void bench_ucontext_start(void** save, void* top, std::size_t size, void (*entry)(void*),
                          void* arg);
void bench_asm_switch(void** save, void** load);
void bench_asm_start(void** save, void* top, std::size_t size, void (*entry)(void*), void* arg);
}

namespace {

using SwitchFunction = void (*)(void**, void**);
using StartFunction = void (*)(void**, void*, std::size_t, void (*)(void*), void*);

// The fastest of these runs is kept, since other load on the machine can only add time.
constexpr int kRepeats = 7;

// Best of several runs of `rounds` calls of step, in nanoseconds per call.
template <class Step> double NanosecondsPerRound(long rounds, Step step) {
    double best = 1e30;
    for (int r = 0; r < kRepeats; ++r) {
        auto begin = std::chrono::steady_clock::now();
        for (long i = 0; i < rounds; ++i)
            step();
        std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
        best = std::min(best, spent.count() / static_cast<double>(rounds));
    }
    return best;
}

// Run never returns, so each Resume comes back through Yield and a round trip is exactly one
// Resume and one Yield.
class LoopScene : public Qor::STGScene {
public:
    void Run() noexcept override {
        for (;;)
            Yield();
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

// The scene is declared after the stack it runs on, so it is destroyed first.
double SceneRoundTrip(long rounds) {
    Qor::ScriptStack stack;
    LoopScene scene;
    scene.Start(stack.Top());
    return NanosecondsPerRound(rounds, [&] {
        ++scene.frame;
        scene.Resume();
    });
}

// One slot per side of the switch. The struct lives in RawRoundTrip's frame and is reached from
// the other stack by pointer, so it has to stay in place while the two sides alternate.
struct RawSides {
    SwitchFunction switchTo;
    void* script;
    void* caller;
};

// Mirrors the timed lambda in RawRoundTrip with the slots swapped: it leaves through script and
// resumes caller.
void Bounce(void* sides) {
    auto* s = static_cast<RawSides*>(sides);
    for (;;)
        s->switchTo(&s->script, &s->caller);
}

double RawRoundTrip(StartFunction start, SwitchFunction switchTo, long rounds) {
    Qor::ScriptStack stack;
    RawSides sides = {switchTo, nullptr, nullptr};
    // Bounce has to have run as far as its first switch here, because the first timed step loads
    // sides.script, which starts out null.
    start(&sides.caller, stack.Top(), Qor::kScriptStackSize, Bounce, &sides);
    return NanosecondsPerRound(rounds, [&] { switchTo(&sides.caller, &sides.script); });
}

void Print(const char* what, double roundTrip) {
    // A round trip is two switches, so 100 ns is shown as 50 ns per switch.
    std::printf("%-44s %8.1f ns per round trip, %7.1f ns per switch\n", what, roundTrip,
                roundTrip / 2);
}

} // namespace

int main() {
    std::printf("Scene coroutine switches (%s switch in the engine)\n", qor_context_kind);
    Print("STGScene Resume + Yield", SceneRoundTrip(2000000));
    // Ten times fewer rounds than the other measurements; the results stay comparable because each
    // is divided by its own count.
    double ucontext = RawRoundTrip(bench_ucontext_start, bench_ucontext_switch, 200000);
#if KARVELLE_BENCH_ASM
    double assembly = RawRoundTrip(bench_asm_start, bench_asm_switch, 2000000);
    Print("raw switch pair, assembly", assembly);
    Print("raw switch pair, ucontext", ucontext);
    std::printf("ucontext / assembly: %.1fx\n", ucontext / assembly);
#else
    Print("raw switch pair, ucontext", ucontext);
#endif
    return 0;
}
