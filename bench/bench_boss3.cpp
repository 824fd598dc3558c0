// The final boss's densest phases on HARD on the scene runner's play screen (headless, the ship
// untouchable, no keys): the last phase with its curving lasers, the sixth with its splitting
// rings, the eighth with its flowers and charges. Thread CPU per step over steps 600 to 1200, the
// step itself (script, updates, collisions) and the draw's CPU side through the real batching
// into the device (the GL draw itself discarded), against the same phase on EASY measured in the
// same run.
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchField.h"
#include "BenchPlay.h"
#include "framework/game/graphics/Graphics.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_10.h"
#include "game/engine/Effect.h"
#include "game/engine/PlayHooks.h"
#include "platform_test.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using BenchField::Percentile;

constexpr int32_t kFrom = 600;
constexpr int32_t kTo = 1200;

// A phase and its goal for step + draw on HARD, in seconds.
struct Phase {
    const char* name;
    double goal;
};
constexpr Phase kPhases[] = {{"Boss3_10", 3e-3}, {"Boss3_6", 2e-3}, {"Boss3_8", 2e-3}};

struct Timings {
    std::vector<double> steps, draws;
    std::vector<double> lasers, circles;
    // Enemy shots alive and pending shots, after each step.
    std::vector<double> shots, pending;
};

Timings timePhase(const char* phase, int32_t difficulty) {
    SceneTesting::SceneRunner runner(phase, SceneTesting::RunOptions{.difficulty = difficulty});
    QuietRunner();
    Qor::GamePanel& game = runner.Game();
    Timings t;
    if (!runner.RunTo(kFrom - 1)) return t;
    while (runner.Steps() < kTo) {
        const double start = ThreadSeconds();
        if (!runner.Step()) break;
        t.steps.push_back(ThreadSeconds() - start);
        t.draws.push_back(TimePlayDraw(game));
        double lasers = 0, circles = 0;
        for (Qor::Shot* shot : game.enemyShots) {
            if (auto* laser = dynamic_cast<Qor::Boss3_10Classes::Curving*>(shot)) {
                ++lasers;
                circles += laser->full ? laser->pointCount : laser->head + 1;
            }
        }
        t.lasers.push_back(lasers);
        t.circles.push_back(circles);
        t.shots.push_back(double(game.enemyShots.size()));
        t.pending.push_back(double(game.effectLayers[Qor::kShotEffectLayer].size()));
    }
    return t;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

void printRow(const char* name, const Timings& t, const Timings& base, double goal) {
    if (t.steps.empty()) {
        std::printf("  %-6s no step ran\n", name);
        return;
    }
    std::vector<double> total(t.steps.size());
    for (size_t i = 0; i < total.size(); ++i)
        total[i] = t.steps[i] + t.draws[i];
    std::printf("  %-6s %4zu steps, %.0f shots (peak %.0f), %.0f pending (peak %.0f), %.0f lasers "
                "of %.0f circles (median) | step mean %.3f p99 %.3f | draw mean %.3f | step + "
                "draw mean %.3f worst %.3f: %s | vs EASY %.1fx\n",
                name, t.steps.size(), Percentile(t.shots, 0.5), Percentile(t.shots, 1.0),
                Percentile(t.pending, 0.5), Percentile(t.pending, 1.0), Percentile(t.lasers, 0.5),
                Percentile(t.circles, 0.5), mean(t.steps) * 1e3, Percentile(t.steps, 0.99) * 1e3,
                mean(t.draws) * 1e3, mean(total) * 1e3, Percentile(total, 1.0) * 1e3,
                mean(total) < goal ? "met" : "missed",
                mean(total) / (mean(base.steps) + mean(base.draws)));
}

} // namespace

int main() {
    if (!SceneTesting::PrepareDisplay()) return 0;
    IDirect3DDevice9* device = Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    PlatformTest::DiscardDraws(device, true);
    std::printf("bench_boss3: steps %d to %d, thread CPU in ms; goal: step + draw on HARD under "
                "the phase's goal\n",
                kFrom, kTo);
    for (const Phase& phase : kPhases) {
        std::printf("%s (goal %.0f ms)\n", phase.name, phase.goal * 1e3);
        const Timings easy = timePhase(phase.name, 0);
        const Timings hard = timePhase(phase.name, 2);
        printRow("EASY", easy, easy, phase.goal);
        printRow("HARD", hard, easy, phase.goal);
    }
    PlatformTest::DiscardDraws(device, false);
    SceneTesting::ReleaseDisplay();
    return 0;
}
