// The stage-1 boss's fourth phase: the spray and its draws, the bullets that come to rest at age
// 100, and the aimed bursts that pause the spray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/boss1/Boss1_4.h"
#include "game/engine/GamePanel.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kHalfStop[] = "Qor::Boss1_4Classes::HalfStopShot";
constexpr char kAngleShot[] = "Qor::AngleShot";

struct Burst {
    int32_t difficulty;
    int32_t sprayed;
    int32_t first, bullets, period;
};
constexpr Burst kBursts[] = {
    {.difficulty = 0, .sprayed = 1, .first = 220, .bullets = 15, .period = 110},
    {.difficulty = 1, .sprayed = 4, .first = 160, .bullets = 20, .period = 160},
    {.difficulty = 2, .sprayed = 8, .first = 150, .bullets = 25, .period = 200},
};

// From step 141 each step sprays 1, 4 or 8 shots of two draws each, 20 pixels out along their
// heading; a burst of aimed shots 6 steps apart stops the spray while it lasts, and the next one
// waits for a multiple of 110 - 30d after it.
TEST(Boss1_4Test, SpraysBetweenAimedBursts) {
    for (const Burst& b : kBursts) {
        SCOPED_TRACE(b.difficulty);
        PhaseRunner runner("Boss1_4", PhaseOptions{.difficulty = b.difficulty});
        const int32_t last = b.first + b.period + 6 * (b.bullets - 1);
        ASSERT_TRUE(runner.RunTo(last));
        const float x = runner.At(140).x;
        const float y = runner.At(140).y;
        EXPECT_EQ(x, 270.0f);
        EXPECT_NEAR(y, 299.0f, 1e-3f);
        const int32_t burstEnd = b.first + 6 * b.bullets;
        for (int32_t step = 141; step < 240; ++step) {
            SCOPED_TRACE(step);
            const bool bursting = step >= b.first && step < burstEnd;
            const auto spray = runner.SpawnsAt(step, kHalfStop);
            ASSERT_EQ(spray.size(), size_t(bursting ? 0 : b.sprayed));
            EXPECT_EQ(runner.At(step).draws, int64_t(2 * spray.size()));
            for (const auto& s : spray) {
                EXPECT_NEAR(std::hypot(s.added.x - x, s.added.y - y), 20.0f, 1e-3f);
                EXPECT_NEAR(Turn(DegreesTo(x, y, s.added.x, s.added.y), s.heading), 0.0f, 1e-2f);
            }
        }
        std::vector<int32_t> aimed;
        for (int32_t i = 0; i < b.bullets; ++i)
            aimed.push_back(b.first + 6 * i);
        for (int32_t i = 0; i < b.bullets; ++i)
            aimed.push_back(b.first + b.period + 6 * i);
        EXPECT_EQ(StepsOf(runner, kAngleShot, 36, 1, last), aimed);
        EXPECT_EQ(runner.SpawnsAt(burstEnd, kHalfStop).size(), size_t(b.sprayed))
            << "the spray again after the burst's last wait";
    }
}

// At age 100 a shot draws once: from 0.6 it leaves a resting kind-150 bullet where it stands and
// goes; below, it flies on.
TEST(Boss1_4Test, AShotComesToRestOnItsDraw) {
    PhaseRunner runner("Boss1_4");
    ASSERT_TRUE(runner.RunTo(239));
    runner.ForceDraws({0.6f});
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(240).draws, 1) << "in a burst: only the shot of step 141";
    const auto rest = OfKind(runner.SpawnsAt(240, kAngleShot), 150);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].speed, 0.0f);
    const auto sprayed = runner.SpawnsAt(141, kHalfStop);
    ASSERT_EQ(sprayed.size(), 1u);
    EXPECT_EQ(rest[0].heading, sprayed[0].heading);
    runner.ForceDraws({Below(0.6f)});
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(241).draws, 1);
    EXPECT_TRUE(OfKind(runner.SpawnsAt(241, kAngleShot), 150).empty());
    int32_t flying = 0;
    for (Qor::Shot* shot : runner.Game().enemyShots)
        if (auto* s = dynamic_cast<Qor::Boss1_4Classes::HalfStopShot*>(shot))
            flying += s->frame >= 100;
    EXPECT_EQ(flying, 1) << "the shot of step 142 flies on";
}

} // namespace
