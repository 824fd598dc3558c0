// The final boss's third phase: the reward and its draws, the three spreads and the ring of a
// volley by difficulty with their draws in order, and the alternating moves.
#include "game/bosses/boss3/Boss3_3.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/engine/Item.h"
#include "tests/game/bosses/boss3/Boss3TestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;

constexpr char kAngleShot[] = "Qor::AngleShot";
constexpr int32_t kWait[] = {85, 70, 55};

// The bomb popping straight up and 20 point items in step 3, between the clears: 2 draws for
// the bomb's own, 4 for each point item.
TEST(Boss3_3Test, TheRewardComesAfterTheFirstWait) {
    PhaseRunner runner("Boss3_3");
    ASSERT_TRUE(runner.RunTo(61));
    const std::vector<Spawn> items = runner.SpawnsAt(3, "Qor::Item");
    ASSERT_EQ(items.size(), 21u);
    EXPECT_EQ(items[0].kind, 1);
    EXPECT_EQ(items[0].added.vx, 0.0f);
    EXPECT_LT(items[0].added.vy, 0.0f);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].kind, 0) << i;
    EXPECT_EQ(runner.At(3).draws, 82);
    for (int32_t step = 4; step < 61; ++step)
        ASSERT_EQ(runner.At(step).draws, 0) << step;
}

// Per spread, aimed anew at the player turned by -80, 0 and 80: the slow bullets (r1 the scatter,
// r2 the speed), then on NORMAL and HARD six fast ones (r3, r4); then a ring at 1.1. One shot02
// for the volley.
TEST(Boss3_3Test, AVolleyIsThreeSpreadsAndARing) {
    struct Case {
        int32_t difficulty;
        size_t slow, fast, ring;
    };
    const Case cases[] = {{0, 16, 0, 12}, {1, 21, 6, 15}, {2, 33, 6, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss3_3",
                           PhaseOptions{.difficulty = c.difficulty, .pin = Point{370.0f, 220.0f}});
        ASSERT_TRUE(runner.RunTo(60));
        std::mt19937 rng = runner.Game().rng;
        ASSERT_TRUE(runner.Step());
        const std::vector<Spawn> shots = runner.SpawnsAt(61, kAngleShot);
        const auto slow = OfKind(shots, 154);
        const auto fast = OfKind(shots, 57);
        const auto ring = OfKind(shots, 48);
        ASSERT_EQ(slow.size(), 3 * c.slow);
        ASSERT_EQ(fast.size(), 3 * c.fast);
        ASSERT_EQ(ring.size(), c.ring);
        EXPECT_EQ(shots.size(), slow.size() + fast.size() + ring.size());
        EXPECT_EQ(runner.At(61).draws, int64_t(2 * (slow.size() + fast.size())));
        const float aim = 45.0f; // from (270, 120) to (370, 220)
        const float d = float(c.difficulty);
        size_t at = 0;
        // count bullets scattered width degrees about the aim turned by turn, at least to
        // least + speed; their two draws each in order.
        const auto expectScatter = [&](size_t count, int32_t kind, float turn, float width,
                                       float speed, float least) {
            for (size_t i = 0; i < count; ++i, ++at) {
                const float r1 = PlayTesting::Uniform(rng);
                const float r2 = PlayTesting::Uniform(rng);
                const Spawn& s = shots[at];
                EXPECT_EQ(s.kind, kind) << at;
                EXPECT_NEAR(Turn(aim + turn + width * r1 - width / 2.0f, s.heading), 0.0f, 1e-3f)
                    << at;
                EXPECT_EQ(s.speed, speed * r2 + least) << at;
            }
        };
        for (int32_t k = 0; k < 3; ++k) {
            const float turn = float(k - 1) * 80.0f;
            expectScatter(c.slow, 154, turn, 20.0f, 3.2f + 0.7f * d, 0.2f);
            expectScatter(c.fast, 57, turn, 36.0f, 4.8f + 0.6f * d, 0.3f);
        }
        for (size_t j = 0; j < c.ring; ++j, ++at) {
            EXPECT_EQ(shots[at].kind, 48);
            EXPECT_NEAR(Turn(360.0f * float(j) / float(c.ring), shots[at].heading), 0.0f, 1e-3f);
            EXPECT_EQ(shots[at].speed, 1.1f);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot02.wav"), std::vector<int32_t>{61});
    }
}

// After every second volley, one draw: first over the player, 0 to 30 pixels right of it, in 90
// steps; next to 101.04 ... 438.96 in 80; the boss's y kept. The next volley comes 60 steps on.
TEST(Boss3_3Test, MovesAfterEverySecondVolleyInTurn) {
    struct Case {
        float r;
        float overPlayer, random;
    };
    const Case cases[] = {{0.0f, 230.0f, 101.04f}, {1.0f, 200.0f, 438.96f}};
    for (int32_t d : {0, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("d " + std::to_string(d) + " r " + std::to_string(c.r));
            const int32_t w = kWait[d];
            PhaseRunner runner("Boss3_3",
                               PhaseOptions{.difficulty = d, .pin = Point{200.0f, 400.0f}});
            const int32_t first = 61 + 2 * w;
            const int32_t second = 61 + 4 * w + 60;
            ASSERT_TRUE(runner.RunTo(first - 1));
            runner.ForceDraws({c.r});
            ASSERT_TRUE(runner.RunTo(first + 90));
            EXPECT_EQ(runner.At(first).draws, 1);
            EXPECT_NEAR(runner.At(first + 90).x, c.overPlayer, 1e-3f);
            EXPECT_EQ(runner.At(first + 90).y, 120.0f);
            const std::vector<int32_t> volleys = {61, 61 + w, first + 60};
            std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot02.wav");
            EXPECT_EQ(heard, volleys);
            ASSERT_TRUE(runner.RunTo(second - 1));
            runner.ForceDraws({c.r});
            ASSERT_TRUE(runner.RunTo(second + 80));
            EXPECT_EQ(runner.At(second).draws, 1);
            EXPECT_NEAR(runner.At(second + 80).x, c.random, 1e-3f);
            EXPECT_EQ(runner.At(second + 80).y, 120.0f);
        }
    }
}

} // namespace
