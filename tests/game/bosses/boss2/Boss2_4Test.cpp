// The stage-2 boss's fourth phase: eight thrown bullets a volley, four of them beyond the field's
// right edge, sweeping from left to right; each bullet's flight.
#include "game/bosses/boss2/Boss2_4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/engine/DelayEffect.h"
#include "game/engine/SimpleShot.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

// 16 / 24 / 32 volleys a sweep of 96 steps, at q = 512 t / 96 in whole pixels, each of 8 pending
// bullets of kind 20 at (q + d, 120) for d = 0, -128, -256, -384, 526, 654, 782, 910, one draw
// each; the sweeps 216 steps apart from step 61; no sound.
TEST(Boss2_4Test, EightBulletsAVolleySweepAcrossTheField) {
    const struct {
        int32_t difficulty;
        int32_t every;
    } cases[] = {{0, 6}, {1, 4}, {2, 3}};
    const float columns[] = {0, -128, -256, -384, 526, 654, 782, 910};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss2_4", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(61 + 216 + 96));
        for (int32_t sweep : {61, 277}) {
            int32_t volleys = 0;
            for (int32_t t = 0; t < 96; ++t) {
                const std::vector<Spawn> volley = runner.SpawnsAt(sweep + t, "", true);
                if (t % c.every != 0) {
                    EXPECT_TRUE(volley.empty()) << t;
                    continue;
                }
                ++volleys;
                EXPECT_EQ(runner.At(sweep + t).draws, 8);
                ASSERT_EQ(volley.size(), 8u) << t;
                const int32_t q = 512 * t / 96;
                for (size_t i = 0; i < 8; ++i) {
                    EXPECT_EQ(volley[i].kind, 20);
                    EXPECT_EQ(volley[i].delay, 20);
                    EXPECT_EQ(volley[i].added.x, float(q) + columns[i]);
                    EXPECT_EQ(volley[i].added.y, 120.0f);
                }
            }
            EXPECT_EQ(volleys, 96 / c.every);
            EXPECT_TRUE(runner.SpawnsAt(sweep + 96, "", true).empty());
        }
        EXPECT_EQ(runner.At(61 + 96).draws, 2) << "the random move";
        Boss2Testing::ExpectNoShotSound(runner);
    }
}

// Pending 20 steps, then thrown up at 4 and pulled down by 0.1 a step: about 78 pixels up in
// its first 40 steps of flight, falling at the fall speed in the end, drifting by at most 0.3.
TEST(Boss2_4Test, ABulletIsThrownUpAndFallsBack) {
    const float fall[] = {3.5f, 4.2f, 5.0f};
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss2_4", {.difficulty = d});
        ASSERT_TRUE(runner.RunTo(61));
        // The column at q + 0 = 0.
        const Qor::XYShot* bullet = nullptr;
        for (const Qor::Effect* effect : runner.Game().effectLayers[5])
            if (const auto* pending = dynamic_cast<const Qor::DelayEffect*>(effect))
                if (pending->shot && pending->shot->x == 0.0f)
                    bullet = dynamic_cast<const Qor::XYShot*>(pending->shot);
        ASSERT_TRUE(bullet);
        EXPECT_EQ(bullet->limitY, fall[d]);
        EXPECT_EQ(bullet->limitX, bullet->vx);
        EXPECT_LE(std::abs(bullet->vx), 0.3f);
        // Released at the end of step 80, it moves first in step 81.
        ASSERT_TRUE(runner.RunTo(80));
        const auto& shots = runner.Game().enemyShots;
        ASSERT_NE(std::find(shots.begin(), shots.end(), bullet), shots.end());
        EXPECT_EQ(bullet->y, 120.0f);
        ASSERT_TRUE(runner.RunTo(120));
        EXPECT_NEAR(120.0f - bullet->y, 78.0f, 0.5f);
        ASSERT_TRUE(runner.RunTo(220));
        EXPECT_FLOAT_EQ(bullet->vy, fall[d]);
    }
}

} // namespace
