// The eye's second phase: the concentric rings, and the Explode whose burst age the player's
// height fixes when it is made.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/bosses/midboss1/BossH1_2.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;

TEST(BossH1_2Test, RingsOfTwentyOneSpeedEach) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("BossH1_2", {.difficulty = d});
        ASSERT_TRUE(runner.RunTo(61));
        const std::vector<Spawn> rings = runner.SpawnsAt(61, "", true);
        ASSERT_EQ(rings.size(), size_t(120 + 20 * d));
        for (size_t i = 0; i < rings.size(); ++i) {
            EXPECT_EQ(rings[i].kind, 35);
            EXPECT_EQ(rings[i].delay, 12);
            EXPECT_NEAR(rings[i].speed, 0.6f + 0.4f * float(i / 20), 1e-5f) << i;
            EXPECT_EQ(rings[i].heading, rings[i % 20].heading) << i;
        }
        EXPECT_EQ(runner.At(61).draws, 1);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot01.wav"), std::vector<int32_t>{61});
    }
}

// The Explode of step 121 flies 2.7 pixels a step and bursts at age 56, or at 110 when the
// player stood at y 299 or lower as it was made, into a random spray of delayed bullets.
TEST(BossH1_2Test, TheExplodeBurstsWhereThePlayersHeightSaid) {
    struct Case {
        const char* name;
        int32_t difficulty;
        // Out of the Explode's way, which would end on the player's body.
        Point player;
        // Where the player goes once the Explode is made.
        Point movedTo;
        int32_t burstStep;
        float distance;
        size_t spray;
    };
    const Case cases[] = {
        {"high, EASY", 0, {470, 250}, {470, 250}, 176, 151.2f, 28},
        {"high, NORMAL", 1, {470, 298.9f}, {470, 298.9f}, 176, 151.2f, 36},
        {"at 299, HARD", 2, {270, 299}, {470, 200}, 230, 297.0f, 45},
        {"low, then high", 0, {270, 450}, {470, 200}, 230, 297.0f, 28},
        {"high, then low", 0, {470, 250}, {270, 450}, 176, 151.2f, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhaseRunner runner("BossH1_2", {.difficulty = c.difficulty, .pin = c.player});
        ASSERT_TRUE(runner.RunTo(121));
        const std::vector<Spawn> made = runner.SpawnsAt(121, "Qor::BossH1_2Classes::Explode");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].kind, 61);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot03.wav"), std::vector<int32_t>{121});
        runner.Pin(c.movedTo);
        ASSERT_TRUE(runner.RunTo(c.burstStep - 1));
        std::mt19937 rng = runner.Game().rng;
        ASSERT_TRUE(runner.Step());
        const std::vector<Spawn> spray = runner.SpawnsAt(c.burstStep, "", true);
        ASSERT_EQ(spray.size(), c.spray);
        EXPECT_EQ(runner.At(c.burstStep).draws, int64_t(2 * c.spray));
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot16.wav"), std::vector<int32_t>{c.burstStep});
        for (const Spawn& s : spray) {
            const float u1 = PlayTesting::Uniform(rng);
            const float u2 = PlayTesting::Uniform(rng);
            EXPECT_EQ(s.kind, 16);
            EXPECT_EQ(s.delay, 30);
            EXPECT_NEAR(std::remainder(s.heading - 360.0f * u1, 360.0f), 0.0f, 1e-3f);
            EXPECT_EQ(s.speed, 1.0f + 2.4f * u2) << "heading first, then speed";
            EXPECT_NEAR(std::hypot(s.added.x - made[0].added.x, s.added.y - made[0].added.y),
                        c.distance, 1e-2f);
        }
        for (const Qor::Shot* shot : runner.Game().enemyShots)
            EXPECT_FALSE(dynamic_cast<const Qor::BossH1_2Classes::Explode*>(shot))
                << "erased in its burst step";
    }
}

// Cancelled the step before its burst, the Explode still moves in that step but sprays nothing.
TEST(BossH1_2Test, ACancelledExplodeNeverBursts) {
    PhaseRunner runner("BossH1_2", {.pin = Point{470, 250}});
    ASSERT_TRUE(runner.RunTo(175));
    runner.Game().ClearEnemyShots(false, false);
    ASSERT_TRUE(runner.Step());
    EXPECT_TRUE(runner.SpawnsAt(176, "", true).empty());
    EXPECT_EQ(runner.At(176).draws, 0);
    EXPECT_TRUE(runner.scene.StepsHeard("sound/shot16.wav").empty());
}

} // namespace
