// The final boss's fourth phase: the wall bullet turned to the axis it flies along, the walls by
// the player's place, the volleys and moves by difficulty, and the boss that never moves.
#include "game/bosses/boss3/Boss3_4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;

class Boss3_4Test : public QuietField {};

TEST_F(Boss3_4Test, AWallBulletFacesTheAxisOfItsVelocity) {
    struct Case {
        float vx, vy;
        float heading;
    };
    const Case cases[] = {
        {1.5f, 0.0f, 0.0f},    {-1.0f, 0.0f, 180.0f}, {0.0f, 2.0f, 90.0f},
        {0.0f, -1.5f, 270.0f}, {0.0f, 0.0f, 270.0f},  {-0.5f, 1.0f, 180.0f},
    };
    start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        Qor::Boss3_4Classes::RandShot shot(100.0f, 200.0f, c.vx, c.vy);
        EXPECT_EQ(shot.bulletKind, 162);
        EXPECT_NEAR(DegreesOf(shot.heading), c.heading, 1e-4f);
        shot.Update();
        EXPECT_EQ(shot.x, 100.0f + c.vx);
        EXPECT_EQ(shot.y, 200.0f + c.vy);
        EXPECT_EQ(shot.vx, c.vx);
    }
}

constexpr char kRandShot[] = "Qor::Boss3_4Classes::RandShot";

// Each wall is decided by where the player stands as the volley fires: above y 299 it falls
// from the top, from 299 on it rises from the bottom; left of x 270 it enters from the left,
// from 270 on from the right. Every bullet draws its speed, then its place.
TEST(Boss3_4PhaseTest, EachWallComesFromTheEdgeNearestThePlayer) {
    struct Case {
        Point player;
        float vertical[4];
        float heading;
        float horizontal[4];
        float across;
    };
    const Case cases[] = {
        {{269.99f, 298.99f}, {128.0f, -10.0f, 0.0f, 1.5f}, 90.0f, {4.0f, 144.0f, 1.5f, 0.0f}, 0.0f},
        {{270.0f, 299.0f},
         {128.0f, 597.0f, 0.0f, -1.5f},
         270.0f,
         {536.0f, 144.0f, -1.5f, 0.0f},
         180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player.x) + ", " + std::to_string(c.player.y));
        PhaseRunner runner("Boss3_4", PhaseOptions{.pin = c.player});
        ASSERT_TRUE(runner.RunTo(60));
        for (int32_t i = 0; i < 10; ++i)
            runner.ForceDraws({0.5f, 0.25f});
        ASSERT_TRUE(runner.Step());
        const std::vector<Spawn> wall = runner.SpawnsAt(61, kRandShot);
        ASSERT_EQ(wall.size(), 10u);
        for (size_t i = 0; i < wall.size(); ++i) {
            SCOPED_TRACE(i);
            const float* expected = i < 5 ? c.vertical : c.horizontal;
            EXPECT_EQ(wall[i].added.x, expected[0]);
            EXPECT_EQ(wall[i].added.y, expected[1]);
            EXPECT_EQ(wall[i].added.vx, expected[2]);
            EXPECT_EQ(wall[i].added.vy, expected[3]);
            EXPECT_EQ(wall[i].kind, 162);
            EXPECT_NEAR(wall[i].heading, i < 5 ? c.heading : c.across, 1e-4f);
        }
    }
}

// 2d + 5 bullets a wall, 2 draws a bullet, one shot01 a volley, every 30 steps (28 on HARD); the
// first move at the eighth volley, before its walls, then at every seventh: 2 more draws, toward
// 10 pixels about the player's x, 90 to 150 down, in 100 steps.
TEST(Boss3_4PhaseTest, VolleysComeEvery30StepsAndAMoveEverySeventh) {
    struct Case {
        int32_t difficulty;
        int32_t wait;
        int64_t draws;
    };
    for (const Case& c : {Case{0, 30, 20}, Case{1, 30, 28}, Case{2, 28, 36}}) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss3_4",
                           PhaseOptions{.difficulty = c.difficulty, .pin = Point{200.0f, 400.0f}});
        const int32_t firstMove = 61 + 7 * c.wait;
        const int32_t secondMove = firstMove + 7 * c.wait;
        ASSERT_TRUE(runner.RunTo(secondMove + 100));
        std::vector<int32_t> volleys;
        for (int32_t s = 61; s < firstMove + 2 * c.wait; s += c.wait)
            volleys.push_back(s);
        std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot01.wav");
        heard.resize(volleys.size());
        EXPECT_EQ(heard, volleys);
        EXPECT_EQ(runner.SpawnsAt(61, kRandShot).size(), size_t(c.draws / 2));
        for (int32_t s = 61; s <= secondMove; ++s) {
            const bool volley = (s - 61) % c.wait == 0;
            const bool move = s == firstMove || s == secondMove;
            ASSERT_EQ(runner.At(s).draws, (volley ? c.draws : 0) + (move ? 2 : 0)) << s;
        }
        EXPECT_EQ(runner.At(firstMove - 1).x, 270.0f);
        EXPECT_NE(runner.At(firstMove).x, 270.0f);
        EXPECT_GE(runner.At(firstMove + 99).x, 190.0f);
        EXPECT_LE(runner.At(firstMove + 99).x, 200.0f + 10.0f);
        EXPECT_GE(runner.At(firstMove + 99).y, 90.0f);
        EXPECT_LE(runner.At(firstMove + 99).y, 150.0f);
    }
}

// Standing on the player's x when the move is due, the boss never moves: its count runs past
// the move, even once the player has left. Built away from home, its 60-step glide ends a hair
// off 270 (single precision), and it moves.
TEST(Boss3_4PhaseTest, ABossOnThePlayersXWhenItsMoveIsDueNeverMoves) {
    {
        PhaseRunner runner("Boss3_4", PhaseOptions{.pin = Point{270.0f, 400.0f}});
        ASSERT_TRUE(runner.RunTo(61 + 9 * 30));
        runner.Pin({150.0f, 400.0f});
        ASSERT_TRUE(runner.RunTo(3000));
        for (int32_t s = 1; s <= 3000; ++s)
            ASSERT_EQ(runner.At(s).x, 270.0f) << s;
    }
    PhaseRunner runner("Boss3_3", PhaseOptions{.pin = Point{270.0f, 400.0f}});
    ASSERT_TRUE(runner.RunTo(60));
    runner.Boss()->x = 100.0f;
    runner.Kill(runner.Boss()->hp);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), "Boss3_4");
    ASSERT_TRUE(runner.RunTo(61 + 60));
    EXPECT_EQ(runner.At(121).x, 270.000061f);
    EXPECT_NE(runner.At(121).x, 270.0f);
    ASSERT_TRUE(runner.RunTo(61 + 60 + 7 * 30 + 1));
    EXPECT_EQ(runner.At(61 + 60 + 7 * 30 + 1).draws, 2 + 20);
}

} // namespace
