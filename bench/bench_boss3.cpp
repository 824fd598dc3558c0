// The final boss's last phase on HARD, the curving lasers' phase, on the scene runner's play
// screen (headless, the ship untouchable, no keys): thread CPU per step over its steps 600 to
// 1200, the step itself (script, updates, collisions) and the draw's CPU side through the real
// batching into the device (the GL draw itself discarded), against the same phase on EASY
// measured in the same run.
#include <cstdio>
#include <numeric>
#include <vector>

#include "BenchField.h"
#include "BenchPlay.h"
#include "framework/game/graphics/Graphics.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_10.h"
#include "game/engine/PlayHooks.h"
#include "platform_test.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using BenchField::Percentile;

constexpr int32_t kFrom = 600;
constexpr int32_t kTo = 1200;
constexpr double kGoal = 3e-3;

struct Timings {
    std::vector<double> steps, draws;
    std::vector<double> lasers, circles;
};

Timings timePhase(int32_t difficulty) {
    SceneTesting::SceneRunner runner("Boss3_10",
                                     SceneTesting::RunOptions{.difficulty = difficulty});
    Qor::playHooks.objectAdded = nullptr;
    Qor::soundWatcher = nullptr;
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
    }
    return t;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

void printRow(const char* name, const Timings& t, const Timings& base) {
    if (t.steps.empty()) {
        std::printf("  %-6s no step ran\n", name);
        return;
    }
    std::vector<double> total(t.steps.size());
    for (size_t i = 0; i < total.size(); ++i)
        total[i] = t.steps[i] + t.draws[i];
    std::printf("  %-6s %4zu steps, %.0f lasers of %.0f circles (median) | step mean %.3f "
                "p99 %.3f | draw mean %.3f | step + draw mean %.3f worst %.3f: %s | vs EASY "
                "%.1fx\n",
                name, t.steps.size(), Percentile(t.lasers, 0.5), Percentile(t.circles, 0.5),
                mean(t.steps) * 1e3, Percentile(t.steps, 0.99) * 1e3, mean(t.draws) * 1e3,
                mean(total) * 1e3, Percentile(total, 1.0) * 1e3,
                mean(total) < kGoal ? "met" : "missed",
                mean(total) / (mean(base.steps) + mean(base.draws)));
}

} // namespace

int main() {
    if (!SceneTesting::PrepareDisplay()) return 0;
    IDirect3DDevice9* device = Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    PlatformTest::DiscardDraws(device, true);
    std::printf("bench_boss3: Boss3_10, steps %d to %d, thread CPU in ms; goal: step + draw under "
                "%.0f ms a step on HARD\n",
                kFrom, kTo, kGoal * 1e3);
    const Timings easy = timePhase(0);
    const Timings hard = timePhase(2);
    printRow("EASY", easy, easy);
    printRow("HARD", hard, easy);
    PlatformTest::DiscardDraws(device, false);
    SceneTesting::ReleaseDisplay();
    return 0;
}
