// The stage-1 boss's last phase: the turning ring and its shots' side shots, the aimed shot at a
// close player, HARD's extra aimed shot, and its closing scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/bosses/boss1/Boss1_6.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kDivShot[] = "Qor::Boss1_6Classes::DivShot";
constexpr char kAngleShot[] = "Qor::AngleShot";

// Six shots 60 degrees apart every 5 steps from a random base, turned 5.1 degrees each time.
TEST(Boss1_6Test, TheRingTurnsFromARandomBase) {
    PhaseRunner runner("Boss1_6");
    ASSERT_TRUE(runner.RunTo(60));
    runner.ForceDraws({0.5f});
    ASSERT_TRUE(runner.RunTo(71));
    EXPECT_EQ(runner.At(61).draws, 1);
    EXPECT_EQ(StepsOf(runner, kDivShot, 74, 1, 71), (std::vector<int32_t>{61, 66, 71}));
    for (int32_t pass = 0; pass < 3; ++pass) {
        const auto ring = runner.SpawnsAt(61 + 5 * pass, kDivShot);
        ASSERT_EQ(ring.size(), 6u);
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_NEAR(Turn(45.0f + 5.1f * float(pass) + 60.0f * float(k), ring[k].heading), 0.0f,
                        1e-3f);
            EXPECT_FLOAT_EQ(std::hypot(ring[k].added.vx, ring[k].added.vy), 2.5f);
        }
    }
}

// EASY: +90 degrees at age 20, kind 76; NORMAL: -90 at 70, kind 66; HARD: both, at 40 and 70.
TEST(Boss1_6Test, SideShotsByDifficulty) {
    struct Case {
        int32_t difficulty;
        // 0: never.
        int32_t rightAge, leftAge;
    } cases[] = {{0, 20, 0}, {1, 0, 70}, {2, 40, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss1_6", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(140));
        const auto ring = runner.SpawnsAt(61, kDivShot);
        for (auto [kind, age, turn] :
             {std::tuple{76, c.rightAge, 90.0f}, {66, c.leftAge, -90.0f}}) {
            SCOPED_TRACE(kind);
            const std::vector<int32_t> steps = StepsOf(runner, kAngleShot, kind, 1, 140);
            if (age == 0) {
                EXPECT_TRUE(steps.empty());
                continue;
            }
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front(), 60 + age);
            // From each shot of the first ring still on the field, in ring order.
            const auto side = OfKind(runner.SpawnsAt(60 + age, kAngleShot), kind);
            EXPECT_GE(side.size(), 5u);
            size_t k = 0;
            for (const auto& shot : side) {
                while (k < ring.size() &&
                       std::fabs(Turn(ring[k].heading + turn, shot.heading)) > 1e-3f)
                    ++k;
                EXPECT_LT(k, ring.size()) << "turned from a ring shot";
                EXPECT_EQ(shot.speed, 2.5f);
            }
        }
    }
}

// The aimed shot comes while the player is at most 110 pixels below the boss; HARD's slower
// aimed shot every second pass whatever the player does.
TEST(Boss1_6Test, AimsAtACloseShipAndOnHardEverySecondPass) {
    struct Case {
        int32_t difficulty;
        float playerY;
        bool aimed;
    } cases[] = {{0, 230.0f, true}, {0, 230.01f, false}, {2, 230.0f, true}, {2, 500.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        SCOPED_TRACE(c.playerY);
        PhaseRunner runner("Boss1_6", PhaseOptions{.difficulty = c.difficulty,
                                                   .pin = PhaseTesting::Point{300.0f, c.playerY}});
        ASSERT_TRUE(runner.RunTo(90));
        const std::vector<int32_t> aimed = StepsOf(runner, kAngleShot, 47, 1, 90);
        const std::vector<int32_t> everyPass = {61, 66, 71, 76, 81, 86};
        EXPECT_EQ(aimed, c.aimed ? everyPass : std::vector<int32_t>());
        const std::vector<int32_t> extra = StepsOf(runner, kAngleShot, 148, 1, 90);
        const std::vector<int32_t> everySecond = {61, 71, 81};
        EXPECT_EQ(extra, c.difficulty == 2 ? everySecond : std::vector<int32_t>());
        if (!c.aimed) continue;
        const auto shot = OfKind(runner.SpawnsAt(61, kAngleShot), 47);
        ASSERT_EQ(shot.size(), 1u);
        EXPECT_EQ(shot[0].heading, DegreesTo(270.0f, 120.0f, 300.0f, c.playerY));
        EXPECT_EQ(shot[0].speed, 5.0f);
    }
}

} // namespace
