// The five stage scenes on HARD, each from its first step to its hand-over, on the scene runner's
// play screen (headless, the ship untouchable, no keys) with every step followed by a drawn frame
// through the real batching into the device (the GL draw itself discarded, so the software
// rasteriser stays out). Thread CPU time per step and per drawn frame, and the worst step plus
// its draw and the worst fast-forward frame (four steps and one draw), against the same play
// screen on an empty scene measured in the same run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BenchClock.h"
#include "BenchField.h"
#include "BenchPlay.h"
#include "framework/game/graphics/Graphics.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/PlayHooks.h"
#include "platform_test.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using BenchField::Percentile;

constexpr const char* kScenes[] = {"Stage1", "Stage1_2", "Stage2", "Stage2_2", "Stage3"};
constexpr int32_t kDifficulty = 2;
// Far beyond the longest stage: a scene that never hands over still ends.
constexpr int32_t kMostSteps = 10000;
constexpr int32_t kBaselineSteps = 2000;
constexpr int32_t kFastForward = 4;
constexpr double kStepGoal = 4e-3;
constexpr double kFastForwardGoal = 12e-3;

struct Timings {
    std::vector<double> steps, draws;
    // The device's draw calls of each frame.
    std::vector<double> calls;
};

// Times one frame's drawing into t.
void drawFrame(Qor::GamePanel& game, Timings& t) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    IDirect3DDevice9* device = graphics->GetDevice().Get();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const uint64_t calls = PlatformTest::DrawCount(device);
    t.draws.push_back(TimePlayDraw(game));
    t.calls.push_back(double(PlatformTest::DrawCount(device) - calls));
}

// Steps and draws until the first scene has handed over (the step that hands over included).
Timings timeScene(const char* name) {
    SceneTesting::SceneRunner runner(name, SceneTesting::RunOptions{.difficulty = kDifficulty});
    QuietRunner();
    Qor::GamePanel& game = runner.Game();
    const std::type_info& first = typeid(*game.scene);
    Timings t;
    while (runner.Steps() < kMostSteps) {
        const double start = ThreadSeconds();
        if (!runner.Step()) break;
        t.steps.push_back(ThreadSeconds() - start);
        drawFrame(game, t);
        if (!game.scene || typeid(*game.scene) != first) break;
    }
    return t;
}

// The same play screen with a scene that only waits.
Timings timeBaseline() {
    SceneTesting::SceneRunner runner("Stage3", SceneTesting::RunOptions{.difficulty = kDifficulty});
    QuietRunner();
    PlayTesting::TestStage::settings.finishAfter = 1 << 30;
    PlayTesting::UseScene(runner.Game(), new PlayTesting::TestStage(2));
    Timings t;
    for (int32_t i = 0; i < kBaselineSteps; ++i) {
        const double start = ThreadSeconds();
        if (!runner.Step()) break;
        t.steps.push_back(ThreadSeconds() - start);
        drawFrame(runner.Game(), t);
    }
    return t;
}

struct Worst {
    double seconds = 0;
    // The run's step (the first is 1) that ends it.
    size_t step = 0;
};

// The worst of the sums over runs of `span` steps each followed by the draw after the last.
Worst worstFrame(const Timings& t, size_t span) {
    Worst w;
    for (size_t end = span; end <= t.steps.size(); end += span) {
        double sum = t.draws[end - 1];
        for (size_t i = end - span; i < end; ++i)
            sum += t.steps[i];
        if (sum > w.seconds) w = {sum, end};
    }
    return w;
}

void printRow(const char* name, const Timings& t, const Timings& base) {
    if (t.steps.empty()) {
        std::printf("  %-9s no step ran\n", name);
        return;
    }
    const double stepMedian = Percentile(t.steps, 0.5);
    const double drawMedian = Percentile(t.draws, 0.5);
    const auto worstStep = std::max_element(t.steps.begin(), t.steps.end());
    const Worst single = worstFrame(t, 1);
    const Worst fast = worstFrame(t, kFastForward);
    std::printf("  %-9s %5zu steps | step median %.3f p99 %.3f worst %.3f (step %zu) | "
                "draw median %.3f p99 %.3f, %.0f calls | vs empty: step %.1fx, draw %.1fx\n",
                name, t.steps.size(), stepMedian * 1e3, Percentile(t.steps, 0.99) * 1e3,
                *worstStep * 1e3, size_t(worstStep - t.steps.begin()) + 1, drawMedian * 1e3,
                Percentile(t.draws, 0.99) * 1e3, Percentile(t.calls, 0.5),
                stepMedian / Percentile(base.steps, 0.5), drawMedian / Percentile(base.draws, 0.5));
    std::printf("  %-9s worst step + draw %.3f ms (step %zu): %s", "", single.seconds * 1e3,
                single.step, single.seconds < kStepGoal ? "met" : "missed");
    if (fast.step == 0) {
        std::printf("; no fast-forward frame (fewer than %d steps)\n", kFastForward);
        return;
    }
    std::printf("; worst fast-forward frame %.3f ms (steps %zu to %zu): %s\n", fast.seconds * 1e3,
                fast.step - kFastForward + 1, fast.step,
                fast.seconds < kFastForwardGoal ? "met" : "missed");
}

} // namespace

int main() {
    // Scenes start music and sounds; no sound device is needed to time them.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!SceneTesting::PrepareDisplay()) return 0;
    IDirect3DDevice9* device = Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    PlatformTest::DiscardDraws(device, true);
    std::printf("bench_stages: HARD, thread CPU in ms; goals: the worst step plus one draw under "
                "%.0f ms, the worst fast-forward frame (%d steps, 1 draw) under %.0f ms\n",
                kStepGoal * 1e3, kFastForward, kFastForwardGoal * 1e3);
    const Timings base = timeBaseline();
    std::printf("  %-9s %5zu steps | step median %.3f p99 %.3f | draw median %.3f p99 %.3f, "
                "%.0f calls\n",
                "(empty)", base.steps.size(), Percentile(base.steps, 0.5) * 1e3,
                Percentile(base.steps, 0.99) * 1e3, Percentile(base.draws, 0.5) * 1e3,
                Percentile(base.draws, 0.99) * 1e3, Percentile(base.calls, 0.5));
    for (const char* name : kScenes)
        printRow(name, timeScene(name), base);
    PlatformTest::DiscardDraws(device, false);
    SceneTesting::ReleaseDisplay();
    return 0;
}
