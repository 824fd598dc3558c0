// The stage-1 boss's fifth phase: its reward, the random volleys by difficulty and the glides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bosses/boss1/Boss1_5.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kAngleShot[] = "Qor::AngleShot";

TEST(Boss1_5Test, DropsAnExtraLifeAndPointItemsInItsFirstStep) {
    PhaseRunner runner("Boss1_5");
    ASSERT_TRUE(runner.RunTo(1));
    const auto items = runner.SpawnsAt(1, "Qor::Item");
    ASSERT_EQ(items.size(), 21u);
    EXPECT_EQ(items[0].kind, 2);
    EXPECT_EQ(items[0].added.x, 270.0f);
    EXPECT_EQ(OfKind(items, 0).size(), 20u);
    EXPECT_EQ(runner.At(1).draws, 82);
}

// One draw a step for the heading; NORMAL adds a shot opposite, HARD two at 120 and 60 degrees;
// the shot sound in the 7th step and every 6th after it.
TEST(Boss1_5Test, FiresARandomVolleyEveryStep) {
    struct Shot {
        float turn, speed;
        int32_t kind;
    };
    const std::vector<Shot> volleys[] = {
        {{0, 3, 35}},
        {{0, 3, 35}, {180, 4, 36}},
        {{0, 3, 35}, {120, 4, 36}, {60, 5, 37}},
    };
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss1_5", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({1.0f});
        ASSERT_TRUE(runner.RunTo(80));
        for (int32_t step = 61; step <= 80; ++step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(runner.At(step).draws, 1);
            const auto shots = runner.SpawnsAt(step, kAngleShot);
            ASSERT_EQ(shots.size(), volleys[d].size());
            for (size_t i = 0; i < shots.size(); ++i) {
                EXPECT_NEAR(Turn(shots[0].heading + volleys[d][i].turn, shots[i].heading), 0.0f,
                            1e-3f);
                EXPECT_EQ(shots[i].speed, volleys[d][i].speed);
                EXPECT_EQ(shots[i].kind, volleys[d][i].kind);
            }
        }
        EXPECT_NEAR(runner.SpawnsAt(61, kAngleShot)[0].heading, 360.0f, 1e-4f) << "r = 1";
        const std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot02.wav");
        EXPECT_EQ(heard, (std::vector<int32_t>{67, 73, 79}));
    }
}

// In the 80th step of the body a second draw picks x = 15 + 482r; the glide keeps y and takes
// max(1, |dx| / 2) steps, and the next glide 80 steps on replaces one still under way.
TEST(Boss1_5Test, GlidesSidewaysEvery80Steps) {
    struct Case {
        float from, r;
        int32_t steps;
    } cases[] = {{16.0f, 0.0f, 1}, {18.0f, 0.0f, 1}, {16.0f, 1.0f, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.r);
        PhaseRunner runner("Boss1_5");
        ASSERT_TRUE(runner.RunTo(139));
        EXPECT_EQ(runner.At(139).x, 270.0f) << "no glide before";
        runner.Boss()->x = c.from;
        runner.ForceDraws({0.5f, c.r});
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.At(140).draws, 2);
        const float target = 15.0f + 482.0f * c.r;
        const int32_t arrival = 139 + std::min(c.steps, 80);
        ASSERT_TRUE(runner.RunTo(arrival));
        for (int32_t step = 140; step <= arrival; ++step)
            EXPECT_EQ(runner.At(step).y, 120.0f) << step;
        if (c.steps <= 80) {
            EXPECT_NEAR(runner.At(arrival).x, target, 1e-3f);
            if (c.steps > 1) {
                EXPECT_GT(std::fabs(runner.At(arrival - 1).x - target), 0.5f);
            }
            continue;
        }
        // Still gliding in step 219; step 220 turns it back toward x = 15 from where it stood.
        const float there = runner.At(219).x;
        EXPECT_GT(there, runner.At(218).x);
        EXPECT_GT(target - there, 1.0f);
        runner.ForceDraws({0.5f, 0.0f});
        ASSERT_TRUE(runner.Step());
        EXPECT_LT(runner.At(220).x, there);
        const auto* glide =
            dynamic_cast<const Qor::BossScene::PositionMove3*>(runner.Boss()->moveTask.task);
        ASSERT_TRUE(glide);
        EXPECT_EQ(glide->framesLeft, int32_t((there - 15.0f) / 2.0f) - 1);
    }
}

} // namespace
