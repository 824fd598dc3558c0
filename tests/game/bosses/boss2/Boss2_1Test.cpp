// The stage-2 boss's first phase: the music it takes over, and its two swinging rings.
#include "game/bosses/boss2/Boss2_1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

constexpr int32_t kBossTrack = 4;

// Degrees a - b in -180..180.
float turn(float a, float b) {
    return std::remainder(a - b, 360.0f);
}

// The boss music and its music-room byte in the first vulnerable step, with the first volley:
// 2n pending bullets of kind 150 every 5 steps, each 15 pixels out along its own heading.
TEST(Boss2_1Test, TheMusicAndTheFirstVolleyComeInStep61) {
    const struct {
        int32_t difficulty;
        size_t bullets;
    } cases[] = {{0, 12}, {1, 20}, {2, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Qor::LoadMusicRoomData().flag[kBossTrack] = 0;
        PhaseRunner runner("Boss2_1", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(71));
        EXPECT_EQ(runner.scene.StepsHeard("sound/惑(2面ボス).ogg"), std::vector<int32_t>{61});
        EXPECT_EQ(runner.At(60).musicRoom[kBossTrack], 0);
        EXPECT_EQ(runner.At(61).musicRoom[kBossTrack], 1);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot03.wav"), (std::vector<int32_t>{61, 66, 71}));
        EXPECT_TRUE(runner.SpawnsAt(60, "", true).empty());
        EXPECT_EQ(runner.At(61).draws, 1) << "A0, once for the phase";
        EXPECT_EQ(runner.At(66).draws, 0);
        for (int32_t step : {61, 66, 71}) {
            const std::vector<Spawn> volley = runner.SpawnsAt(step, "", true);
            ASSERT_EQ(volley.size(), c.bullets) << step;
            for (const Spawn& s : volley) {
                EXPECT_EQ(s.kind, 150);
                EXPECT_EQ(s.delay, 15);
                EXPECT_EQ(s.speed, 2.5f);
                const float a = s.heading * 3.14159265f / 180.0f;
                EXPECT_NEAR(s.added.x, 270.0f + 15.0f * std::cos(a), 1e-3f);
                EXPECT_NEAR(s.added.y, 100.0f + 15.0f * std::sin(a), 1e-3f);
            }
        }
    }
}

// With A0 forced to 100: at k 0 the rings start at A0 + 240 and A0 - 180, at k 80 at A0 - 240
// and A0 + 300; within a ring 360 / n apart. A new pass starts again from the same A0.
TEST(Boss2_1Test, TheRingsSwingAgainstEachOther) {
    PhaseRunner runner("Boss2_1", {.difficulty = 1});
    ASSERT_TRUE(runner.RunTo(60));
    runner.ForceDraws({100.0f / 360.0f});
    const struct {
        int32_t k;
        float first, second;
    } cases[] = {{0, 340.0f, -80.0f}, {80, -140.0f, 400.0f}, {160, 340.0f, -80.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const int32_t step = 61 + 5 * c.k;
        ASSERT_TRUE(runner.RunTo(step));
        const std::vector<Spawn> volley = runner.SpawnsAt(step, "", true);
        ASSERT_EQ(volley.size(), 20u);
        EXPECT_NEAR(turn(volley[0].heading, c.first), 0.0f, 1e-3f);
        EXPECT_NEAR(turn(volley[10].heading, c.second), 0.0f, 1e-3f);
        for (size_t i = 1; i < 10; ++i) {
            EXPECT_NEAR(turn(volley[i].heading, volley[i - 1].heading), 36.0f, 1e-3f) << i;
            EXPECT_NEAR(turn(volley[10 + i].heading, volley[9 + i].heading), 36.0f, 1e-3f) << i;
        }
    }
}

} // namespace
