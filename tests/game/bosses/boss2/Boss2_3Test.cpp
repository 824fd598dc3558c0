// The stage-2 boss's third phase: its reward, and two rings turning apart by 4 to 8 degrees a
// volley.
#include "game/bosses/boss2/Boss2_3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

// An extra life and 20 point items in step 3, before the second clear: the life's own two draws
// and four for each point item.
TEST(Boss2_3Test, TheRewardComesInTheThirdStep) {
    PhaseRunner runner("Boss2_3");
    ASSERT_TRUE(runner.RunTo(3));
    EXPECT_TRUE(runner.SpawnsAt(2, "Qor::Item").empty());
    const std::vector<Spawn> items = runner.SpawnsAt(3, "Qor::Item");
    ASSERT_EQ(items.size(), 21u);
    EXPECT_EQ(items[0].kind, 2);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].kind, 0);
    EXPECT_EQ(runner.At(3).draws, 82);
}

// With A forced to 0: volley k's rings start at A and B = A + 60 turned by the sum of 6 + 2 cos
// 2.25 j for j up to k, the first ring forwards and the second back: 8 at k 0, 4 at k 80. Kind
// 162 every 5 steps, 2n bullets, no sound.
TEST(Boss2_3Test, TheRingsTurnApartByFourToEightDegrees) {
    const struct {
        int32_t difficulty;
        size_t n;
    } cases[] = {{0, 6}, {1, 10}, {2, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss2_3", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({0.0f});
        ASSERT_TRUE(runner.RunTo(61 + 5 * 81));
        std::vector<float> first, second;
        for (int32_t k = 0; k <= 81; ++k) {
            const std::vector<Spawn> volley = runner.SpawnsAt(61 + 5 * k, "", true);
            ASSERT_EQ(volley.size(), 2 * c.n) << k;
            EXPECT_EQ(volley[0].kind, 162);
            EXPECT_EQ(volley[0].delay, 15);
            first.push_back(volley[0].heading);
            second.push_back(volley[c.n].heading);
        }
        EXPECT_NEAR(first[0], 8.0f, 1e-3f);
        EXPECT_NEAR(second[0], 52.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(first[80] - first[79], 360.0f), 4.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(second[80] - second[79], 360.0f), -4.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(first[81] - first[80], 360.0f),
                    6.0f + 2.0f * std::cos(2.25f * 81 * 3.14159265f / 180), 1e-3f);
        Boss2Testing::ExpectNoShotSound(runner);
    }
}

} // namespace
