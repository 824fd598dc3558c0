// The stage-1 boss's second phase: the sway, the two streams, the rain and its draws, the sound
// counters and HARD's aimed ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/boss1/Boss1_2.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kAngleShot[] = "Qor::AngleShot";
constexpr char kRainFall[] = "Qor::Boss1_2Classes::RainFall";

// The sway moves the boss after the step's shots, which leave from where it stood; its velocity
// stays 0.
TEST(Boss1_2Test, SwaysAcrossTheFieldAfterEachStepsShots) {
    PhaseRunner runner("Boss1_2");
    ASSERT_TRUE(runner.RunTo(150));
    EXPECT_NEAR(runner.At(150).x, 508.5f, 0.05f);
    EXPECT_EQ(runner.At(150).y, 120.0f);
    EXPECT_EQ(runner.Boss()->vx, 0.0f);
    EXPECT_EQ(runner.Boss()->vy, 0.0f);
    ASSERT_TRUE(runner.RunTo(330));
    EXPECT_NEAR(runner.At(330).x, 27.3f, 0.05f);
    const auto streams = OfKind(runner.SpawnsAt(65, kAngleShot), 35);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].added.x, runner.At(64).x);
    EXPECT_NE(runner.At(65).x, runner.At(64).x);
}

// Streams every 5 steps from 65, rain every 5 - d steps; a drop takes its speed from the first
// draw and its x from the second.
TEST(Boss1_2Test, StreamsAndRainByDifficulty) {
    struct Case {
        int32_t difficulty;
        float left, right, speed;
        int32_t firstDrop;
    } cases[] = {{0, 60, 120, 3.0f, 65}, {1, 75, 105, 2.6f, 64}, {2, 75, 105, 2.2f, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss1_2", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(c.firstDrop - 1));
        runner.ForceDraws({0.25f, 0.75f});
        ASSERT_TRUE(runner.RunTo(120));
        const std::vector<int32_t> streams = StepsOf(runner, kAngleShot, 35, 1, 120);
        ASSERT_EQ(streams.size(), 12u);
        EXPECT_EQ(streams.front(), 65);
        EXPECT_EQ(streams[1], 70);
        const auto pair = OfKind(runner.SpawnsAt(65, kAngleShot), 35);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_NEAR(pair[0].heading, c.left, 1e-4f);
        EXPECT_NEAR(pair[1].heading, c.right, 1e-4f);
        EXPECT_FLOAT_EQ(pair[0].speed, c.speed);
        const std::vector<int32_t> drops = StepsOf(runner, kRainFall, -1, 1, 120);
        ASSERT_GE(drops.size(), 2u);
        EXPECT_EQ(drops[0], c.firstDrop);
        EXPECT_EQ(drops[1] - drops[0], 5 - c.difficulty);
        const auto drop = runner.SpawnsAt(c.firstDrop, kRainFall);
        ASSERT_EQ(drop.size(), 1u);
        EXPECT_EQ(drop[0].added.x, 526.0f * 0.75f - 14.0f);
        EXPECT_EQ(drop[0].added.y, -10.0f);
        EXPECT_EQ(drop[0].added.vx, 0.0f);
        EXPECT_EQ(drop[0].added.vy, 2.3f + 1.5f * 0.25f);
        EXPECT_EQ(drop[0].kind, 154);
        EXPECT_EQ(runner.At(c.firstDrop).draws, 2);
    }
}

// One sound with the 6th stream volley and every 5th after it, one with the 3rd drop and every
// 2nd after it.
TEST(Boss1_2Test, TheSoundCountersStartAtTheBody) {
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> heard;
    } cases[] = {{0, {75, 85, 90, 95, 105}}, {1, {72, 80, 88, 90, 96}}, {2, {69, 75, 81, 87, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss1_2", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(110));
        const std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot03.wav");
        ASSERT_GE(heard.size(), c.heard.size());
        EXPECT_EQ(std::vector<int32_t>(heard.begin(), heard.begin() + 5), c.heard);
    }
}

// Every 40 steps on HARD only: 16 bullets 22.5 degrees apart, one straight at the player.
TEST(Boss1_2Test, HardFiresAnAimedRing) {
    for (int32_t d : {1, 2}) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss1_2", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(120));
        const std::vector<int32_t> want =
            d == 2 ? std::vector<int32_t>{80, 120} : std::vector<int32_t>{};
        EXPECT_EQ(StepsOf(runner, kAngleShot, 47, 1, 120), want);
        if (d != 2) continue;
        const auto ring = OfKind(runner.SpawnsAt(80, kAngleShot), 47);
        ASSERT_EQ(ring.size(), 16u);
        const float aim = DegreesTo(runner.At(79).x, 120.0f, 270.0f, 400.0f);
        EXPECT_EQ(ring[0].heading, aim);
        for (size_t i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(Turn(aim + 22.5f * float(i), ring[i].heading), 0.0f, 1e-3f);
            EXPECT_EQ(ring[i].speed, 3.0f);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot01.wav"), (std::vector<int32_t>{80, 120}));
    }
}

} // namespace
