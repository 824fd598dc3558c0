// The stage-2 boss's fifth phase: its point items, the two sets of rings turning apart, and the
// bullets that run down to a stop and leave again at age 60.
#include "game/bosses/boss2/Boss2_5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

constexpr char kStopShot[] = "Qor::Boss2_5Classes::StopShot";

// 20 point items after the second clear; rings of 2m every 5 / 4 / 3 steps for 60 steps, the
// two sets on the same headings in the first volley and 3.4 degrees further apart each step;
// one draw a cycle of 120 steps, two more for the move; no sound.
TEST(Boss2_5Test, TwoSetsOfRingsTurnApart) {
    const struct {
        int32_t difficulty;
        int32_t every;
        size_t m;
    } cases[] = {{0, 5, 13}, {1, 4, 16}, {2, 3, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss2_5", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(240));
        EXPECT_EQ(runner.SpawnsAt(3, "Qor::Item").size(), 20u);
        for (int32_t cycle : {61, 181}) {
            EXPECT_EQ(runner.At(cycle).draws, 1);
            int32_t volleys = 0;
            for (int32_t t = 0; t < 60; ++t) {
                const std::vector<Spawn> volley = runner.SpawnsAt(cycle + t, kStopShot);
                if (t % c.every != 0) {
                    EXPECT_TRUE(volley.empty());
                    continue;
                }
                ++volleys;
                ASSERT_EQ(volley.size(), 2 * c.m) << t;
                EXPECT_EQ(volley[0].kind, 150);
                EXPECT_EQ(volley[0].speed, 4.0f);
                EXPECT_NEAR(
                    std::remainder(volley[0].heading - volley[1].heading - 3.4f * float(t), 360.0f),
                    0.0f, 1e-3f);
            }
            EXPECT_EQ(volleys, 60 / c.every);
        }
        EXPECT_EQ(runner.At(121).draws, 2) << "the random move";
        std::vector<float> headings;
        for (const Spawn& s : runner.SpawnsAt(61, kStopShot))
            headings.push_back(std::fmod(s.heading + 720.0f, 360.0f));
        std::sort(headings.begin(), headings.end());
        for (size_t i = 0; i + 1 < headings.size(); i += 2) {
            EXPECT_NEAR(headings[i + 1], headings[i], 1e-3f) << "two on each heading";
            if (i + 2 < headings.size()) {
                EXPECT_NEAR(headings[i + 2] - headings[i], 360.0f / float(c.m), 1e-3f);
            }
        }
        Boss2Testing::ExpectNoShotSound(runner);
    }
}

// A bullet of the first volley: slowed to a stop by about age 41, standing to age 60, then off
// along its heading from 0 by 0.13 a step up to the difficulty's limit.
TEST(Boss2_5Test, ABulletStopsAndLeavesAgainAtAge60) {
    const float limit[] = {3.1f, 3.5f, 4.2f};
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss2_5", {.difficulty = d});
        // Rings from 90 degrees: the last bullet heads down and stays on the field.
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({0.25f});
        ASSERT_TRUE(runner.RunTo(61));
        auto* bullet =
            dynamic_cast<Qor::Boss2_5Classes::StopShot*>(runner.Game().enemyShots.back());
        ASSERT_TRUE(bullet);
        ASSERT_EQ(bullet->frame, 1);
        ASSERT_TRUE(runner.RunTo(60 + 39));
        EXPECT_GT(bullet->speed, 0.0f) << "age 39";
        ASSERT_TRUE(runner.RunTo(60 + 41));
        const float x = bullet->x, y = bullet->y;
        EXPECT_EQ(bullet->speed, 0.0f) << "age 41";
        ASSERT_TRUE(runner.RunTo(60 + 60));
        EXPECT_EQ(bullet->x, x);
        EXPECT_EQ(bullet->y, y);
        EXPECT_EQ(bullet->vx, 0.0f);
        EXPECT_FLOAT_EQ(bullet->acceleration, 0.13f);
        ASSERT_TRUE(runner.RunTo(60 + 61));
        EXPECT_FLOAT_EQ(bullet->speed, 0.13f);
        Qor::Angle heading = bullet->heading;
        EXPECT_NEAR(bullet->x - x, 0.13f * heading.GetCos(), 1e-5f);
        EXPECT_NEAR(bullet->y - y, 0.13f * heading.GetSin(), 1e-5f);
        ASSERT_TRUE(runner.RunTo(60 + 61 + 40));
        EXPECT_EQ(bullet->speed, limit[d]);
    }
}

} // namespace
