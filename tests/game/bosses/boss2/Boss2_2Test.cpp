// The stage-2 boss's second phase: twelve needles in pairs on six headings, circling the boss at
// a growing radius, their first rings by difficulty; the boss itself only waits.
#include "game/bosses/boss2/Boss2_2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"

namespace {

using Needle = Qor::Boss2_2Classes::Needle1;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

constexpr char kNeedle[] = "Qor::Boss2_2Classes::Needle1";

float degrees(float x, float y) {
    return std::atan2(y, x) * 180.0f / 3.14159265f;
}

// With A0 forced to 10: a pair on each of 10, 70, ..., 310, 30 pixels out, the first of a pair
// turning back; the radius grows by 2 a step to 148 while each turns by 1.1.
TEST(Boss2_2Test, TwelveNeedlesCircleTheBossAtAGrowingRadius) {
    PhaseRunner runner("Boss2_2");
    ASSERT_TRUE(runner.RunTo(2));
    runner.ForceDraws({10.0f / 360.0f});
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(3).draws, 1);
    const std::vector<Spawn> spawned = runner.SpawnsAt(3, kNeedle);
    ASSERT_EQ(spawned.size(), 12u);
    for (size_t i = 0; i < spawned.size(); ++i) {
        const float heading = 10.0f + 60.0f * float(i / 2);
        EXPECT_EQ(spawned[i].added.hp, 1000);
        EXPECT_NEAR(spawned[i].added.x, 270.0f + 30.0f * std::cos(heading * 3.14159265f / 180),
                    1e-3f);
        EXPECT_NEAR(spawned[i].added.y, 100.0f + 30.0f * std::sin(heading * 3.14159265f / 180),
                    1e-3f);
    }
    for (int32_t age : {1, 30, 59, 60, 300}) {
        SCOPED_TRACE(age);
        ASSERT_TRUE(runner.RunTo(2 + age));
        const std::vector<Needle*> needles = Boss2Testing::OfClass<Needle>(runner.Game().enemies);
        ASSERT_EQ(needles.size(), 12u);
        for (size_t i = 0; i < needles.size(); ++i) {
            const Needle& n = *needles[i];
            ASSERT_EQ(n.frame, age);
            EXPECT_EQ(n.turnsBack, i % 2 == 0);
            EXPECT_NEAR(std::hypot(n.x - 270.0f, n.y - 100.0f),
                        30.0f + 2.0f * float(std::min(age, 59)), 1e-3f);
            const float turned = (n.turnsBack ? -1.1f : 1.1f) * float(age);
            EXPECT_NEAR(std::remainder(degrees(n.x - 270.0f, n.y - 100.0f) -
                                           (10.0f + 60.0f * float(i / 2) + turned),
                                       360.0f),
                        0.0f, 2e-2f);
        }
    }
}

// The first rings at needle age 60 / 80 / 60, one draw per needle, of 10 / 16 / 30 bullets each;
// the boss's own draw, after it can be hit, takes nothing else.
TEST(Boss2_2Test, EachNeedleFiresItsFirstRingByDifficulty) {
    const struct {
        int32_t difficulty;
        int32_t first;
        int32_t interval;
        size_t ring;
    } cases[] = {{0, 62, 60, 10}, {1, 82, 40, 16}, {2, 62, 30, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss2_2", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(c.first + c.interval));
        EXPECT_EQ(runner.At(61).draws, 1) << "the unused draw";
        for (int32_t step = 4; step < c.first; ++step) {
            if (step != 61) {
                EXPECT_EQ(runner.At(step).draws, 0) << step;
            }
        }
        for (int32_t step : {c.first, c.first + c.interval}) {
            EXPECT_EQ(runner.At(step).draws, 12) << step;
            const std::vector<Spawn> shots = runner.SpawnsAt(step, "Qor::AngleShot");
            ASSERT_EQ(shots.size(), 12 * c.ring) << step;
            for (const Spawn& s : shots) {
                EXPECT_EQ(s.kind, 158);
                EXPECT_EQ(s.speed, 1.8f);
            }
            for (size_t j = 1; j < c.ring; ++j)
                EXPECT_NEAR(std::remainder(shots[j].heading - shots[j - 1].heading, 360.0f),
                            360.0f / float(c.ring), 1e-3f);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot02.wav"),
                  (std::vector<int32_t>{c.first, c.first + c.interval}));
    }
}

} // namespace
