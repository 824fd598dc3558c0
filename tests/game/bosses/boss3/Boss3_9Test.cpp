// The final boss's ninth phase: the two lines swept across the player's direction, aimed anew
// each step, the move every second cycle and HARD's three lasers.
#include "game/bosses/boss3/Boss3_9.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/engine/Laser.h"
#include "tests/game/bosses/boss3/Boss3TestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;

float aimFrom(const PhaseTesting::StepRecord& boss, Point player) {
    return std::atan2(player.y - boss.y, player.x - boss.x) * 180.0f / Qor::kPi;
}

// The player moves every step. In 61 to 85, from aim - 60 by 4.8 a step: 2.7 and 2.9, and 3.1
// from NORMAL on, kind 46; in 106 to 136, from aim + 60 by -4: 1.5 and 1.7, kind 158. One shot01
// a step; a cycle of 86 steps.
TEST(Boss3_9Test, TwoLinesSweepAcrossThePlayersDirection) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const auto player = [](int32_t s) { return Point{100.0f + 2.0f * float(s), 450.0f}; };
        PhaseRunner runner("Boss3_9", PhaseOptions{.difficulty = d, .pin = player(0)});
        for (int32_t s = 1; s <= 147; ++s) {
            runner.Pin(player(s));
            ASSERT_TRUE(runner.Step());
        }
        std::vector<int32_t> firing;
        for (int32_t s = 61; s <= 146; ++s) {
            const std::vector<Spawn> shots = runner.SpawnsAt(s, "Qor::AngleShot");
            if (shots.empty()) continue;
            firing.push_back(s);
            const bool first = s <= 85;
            const std::vector<float> speeds = first
                                                  ? (d == 0 ? std::vector<float>{2.7f, 2.9f}
                                                            : std::vector<float>{2.7f, 2.9f, 3.1f})
                                                  : std::vector<float>{1.5f, 1.7f};
            ASSERT_EQ(shots.size(), speeds.size()) << s;
            const float aim = aimFrom(runner.At(s - 1), player(s - 1));
            const float offset =
                first ? -60.0f + 4.8f * float(s - 61) : 60.0f - 4.0f * float(s - 106);
            for (size_t k = 0; k < shots.size(); ++k) {
                EXPECT_EQ(shots[k].kind, first ? 46 : 158) << s;
                EXPECT_EQ(shots[k].speed, speeds[k]) << s;
                EXPECT_NEAR(Turn(aim + offset, shots[k].heading), 0.0f, 1e-3f) << s;
            }
        }
        std::vector<int32_t> expected;
        for (int32_t s = 61; s <= 85; ++s)
            expected.push_back(s);
        for (int32_t s = 106; s <= 136; ++s)
            expected.push_back(s);
        EXPECT_EQ(firing, expected);
        std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot01.wav");
        expected.push_back(147);
        EXPECT_EQ(heard, expected);
    }
}

// On HARD only, after the 10-step wait that closes a cycle and before the next line's first
// shots: three lasers 20 wide and 150 long at 4.7, at the player and 20 degrees to either side.
TEST(Boss3_9Test, HardFiresThreeLasersBetweenCycles) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_9", PhaseOptions{.difficulty = d, .pin = Point{370.0f, 250.0f}});
        ASSERT_TRUE(runner.RunTo(147));
        std::vector<Qor::AngleLaser*> lasers;
        for (Qor::Shot* shot : runner.Game().enemyShots)
            if (auto* laser = dynamic_cast<Qor::AngleLaser*>(shot)) lasers.push_back(laser);
        ASSERT_EQ(lasers.size(), d == 2 ? 3u : 0u);
        const std::vector<Spawn> spawned = runner.SpawnsAt(147);
        for (size_t k = 0; k < lasers.size(); ++k) {
            EXPECT_EQ(spawned[k].added.type, "Qor::AngleLaser") << "before the line";
            EXPECT_EQ(lasers[k]->width, 20.0f);
            EXPECT_EQ(lasers[k]->length, 150.0f);
            EXPECT_EQ(lasers[k]->speed, 4.7f);
            Qor::Angle heading = lasers[k]->heading;
            EXPECT_NEAR(Turn(45.0f - 20.0f + 20.0f * float(k),
                             std::atan2(heading.GetSin(), heading.GetCos()) * 180.0f / Qor::kPi),
                        0.0f, 1e-3f);
        }
        ASSERT_TRUE(runner.RunTo(233));
        std::vector<int32_t> fired;
        for (const Spawn& spawn : runner.spawns)
            if (spawn.added.type == "Qor::AngleLaser" &&
                (fired.empty() || fired.back() != spawn.added.step))
                fired.push_back(spawn.added.step);
        const std::vector<int32_t> expected =
            d == 2 ? std::vector<int32_t>{147, 233} : std::vector<int32_t>{};
        EXPECT_EQ(fired, expected);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot06.wav"), fired);
    }
}

// After the second line of the third cycle and then of every second: one draw, over the player
// first, to a random x next.
TEST(Boss3_9Test, MovesEverySecondCycleFromTheThird) {
    PhaseRunner runner("Boss3_9", PhaseOptions{.pin = Point{200.0f, 450.0f}});
    ASSERT_TRUE(runner.RunTo(308));
    runner.ForceDraws({0.0f});
    ASSERT_TRUE(runner.RunTo(700));
    std::vector<int32_t> moves;
    for (int32_t s = 61; s <= 700; ++s)
        if (runner.At(s).draws > 0) moves.push_back(s);
    EXPECT_EQ(moves, (std::vector<int32_t>{309, 481, 653}));
    EXPECT_NEAR(runner.At(309 + 89).x, 230.0f, 1e-3f);
    EXPECT_EQ(runner.At(309 + 89).y, runner.At(308).y);
}

} // namespace
