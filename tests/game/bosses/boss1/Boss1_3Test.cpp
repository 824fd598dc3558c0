// The stage-1 boss's third phase: its reward, the fans and their two-stage bursts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/boss1/Boss1_3.h"
#include "game/engine/GamePanel.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

// SpawnsAt finds spawns by class name written out in full, so these strings must follow the
// classes if they are renamed or moved.
constexpr char kDivShot1[] = "Qor::Boss1_3Classes::DivShot1";
constexpr char kDivShot2[] = "Qor::Boss1_3Classes::DivShot2";

TEST(Boss1_3Test, DropsItsPointItemsAfterTheSecondClear) {
    PhaseRunner runner("Boss1_3");
    ASSERT_TRUE(runner.RunTo(3));
    EXPECT_TRUE(runner.SpawnsAt(2, "Qor::Item").empty());
    EXPECT_EQ(OfKind(runner.SpawnsAt(3, "Qor::Item"), 0).size(), 20u);
    // Twenty items at four draws each make the 80.
    EXPECT_EQ(runner.At(3).draws, 80) << "two draws per item and two in its constructor";
}

// d + 1 shots 60 degrees apart round the aim, each bursting at age 20 into 22 shots from 3 to
// 63 degrees either side and gone; each of those splits at age 40 into a pair 45 degrees apart.
TEST(Boss1_3Test, AFanBurstsTwice) {
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss1_3", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(119));
        // A shot's age is already 1 in the step it spawns: a fan from step 61 bursts in step 61 +
        // 19 = 80, and those shots split in step 80 + 39 = 119.
        const auto fan = runner.SpawnsAt(61, kDivShot1);
        ASSERT_EQ(fan.size(), size_t(d + 1));
        const float aim = DegreesTo(270.0f, 120.0f, 270.0f, 400.0f);
        for (int32_t k = 0; k <= d; ++k) {
            // The fan is centred on the aim: offsets are 0 for d = 0, -30 and 30 for d = 1, and
            // -60, 0 and 60 for d = 2.
            EXPECT_NEAR(Turn(aim - 30.0f * float(d) + 60.0f * float(k), fan[k].heading), 0.0f,
                        1e-3f);
            EXPECT_EQ(fan[k].kind, 65);
        }
        const auto burst = runner.SpawnsAt(80, kDivShot2);
        ASSERT_EQ(burst.size(), size_t(22 * (d + 1)));
        // Only the first fan shot's 22 are compared, in spawn order: the plus side at even
        // indices, the minus side at odd ones.
        for (int32_t j = 0; j <= 10; ++j) {
            const float spread = 3.0f + 6.0f * float(j);
            EXPECT_NEAR(Turn(fan[0].heading + spread, burst[2 * j].heading), 0.0f, 1e-3f);
            EXPECT_NEAR(Turn(fan[0].heading - spread, burst[2 * j + 1].heading), 0.0f, 1e-3f);
        }
        for (Qor::Shot* shot : runner.Game().enemyShots) {
            EXPECT_FALSE(dynamic_cast<Qor::Boss1_3Classes::DivShot1*>(shot));
            EXPECT_FALSE(dynamic_cast<Qor::Boss1_3Classes::DivShot2*>(shot));
        }
        const auto split = OfKind(runner.SpawnsAt(119, "Qor::AngleShot"), 100);
        // Each of the 22 burst shots leaves two, so d = 2 expects 44 * 3 = 132.
        EXPECT_EQ(split.size(), size_t(44 * (d + 1)));
        ASSERT_FALSE(split.empty());
        EXPECT_NEAR(Turn(burst[0].heading + 45.0f, split[0].heading), 0.0f, 1e-3f);
        EXPECT_NEAR(Turn(burst[0].heading - 45.0f, split[1].heading), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(split[0].speed, 1.8f);
        EXPECT_TRUE(runner.SpawnsAt(120, "Qor::AngleShot").empty());
    }
}

// Removed off the field before age 20, a shot never bursts.
TEST(Boss1_3Test, AShotThatLeavesEarlyNeverBursts) {
    PhaseRunner runner("Boss1_3");
    ASSERT_TRUE(runner.RunTo(3));
    Qor::GamePanel& game = runner.Game();
    // Added between steps, these reach age 1 in step 4 and age 20 in step 23, long before the
    // phase's own first fan at 61 could add bursts.
    game.AddEnemyShot(new Qor::Boss1_3Classes::DivShot1(Qor::Angle(), 560.0f, 300.0f));
    game.AddEnemyShot(new Qor::Boss1_3Classes::DivShot1(Qor::Angle(), 100.0f, 300.0f));
    ASSERT_TRUE(runner.RunTo(23));
    const auto burst = runner.SpawnsAt(23, kDivShot2);
    ASSERT_EQ(burst.size(), 22u) << "only the shot still on the field";
    // Twenty steps of 2 pixels along the default heading take x from 100 to 140.
    EXPECT_EQ(burst[0].added.x, 140.0f);
}

} // namespace
