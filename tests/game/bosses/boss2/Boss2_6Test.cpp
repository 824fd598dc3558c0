// The stage-2 boss's last phase: two lasers sweeping like wipers, harmless for 60 updates, a
// needle riding 10 pixels beyond each tip, and the boss's own rings.
#include "game/bosses/boss2/Boss2_6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/engine/Shape.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/bosses/boss2/Boss2TestSupport.h"

namespace {

using Laser = Qor::Boss2_6Classes::Laser1;
using Needle = Qor::Boss2_6Classes::Needle1;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

float degreesOf(Qor::Angle heading) {
    return std::remainder(heading.GetRadians() * 180.0f / 3.14159265f, 360.0f);
}

// Placed in step 63, when the boss can first be hit: the lasers' first update lies them along 0
// and 180 degrees, their centres at (390, 100) and (150, 100); no shape through their 59th
// update, the 8 x 220 rectangle from their 60th in step 122; both straight down in step 137.
// Each needle stays 10 pixels beyond the tip of the laser of its start angle.
TEST(Boss2_6Test, TheWipersSweepWithANeedleBeyondEachTip) {
    PhaseRunner runner("Boss2_6");
    ASSERT_TRUE(runner.RunTo(62));
    EXPECT_TRUE(runner.At(62).invincible);
    EXPECT_TRUE(runner.SpawnsAt(62).empty());
    ASSERT_TRUE(runner.RunTo(63));
    EXPECT_FALSE(runner.At(63).invincible);
    EXPECT_EQ(runner.SpawnsAt(63, "Qor::Boss2_6Classes::Laser1").size(), 2u);
    EXPECT_EQ(runner.SpawnsAt(63, "Qor::Boss2_6Classes::Needle1").size(), 2u);
    std::vector<Laser*> lasers = Boss2Testing::OfClass<Laser>(runner.Game().enemyShots);
    std::vector<Needle*> needles = Boss2Testing::OfClass<Needle>(runner.Game().enemies);
    ASSERT_EQ(lasers.size(), 2u);
    ASSERT_EQ(needles.size(), 2u);
    EXPECT_NEAR(lasers[0]->x, 390.0f, 1e-3f);
    EXPECT_NEAR(lasers[0]->y, 100.0f, 1e-3f);
    EXPECT_NEAR(lasers[1]->x, 150.0f, 1e-3f);
    EXPECT_NEAR(lasers[1]->y, 100.0f, 1e-3f);
    for (int32_t step = 63; step <= 300; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(runner.RunTo(step));
        const int32_t age = step - 62;
        for (int i = 0; i < 2; ++i) {
            Laser& laser = *lasers[i];
            EXPECT_EQ(bool(laser.GetHitShape()), step >= 122);
            if (age < 60) continue;
            const float tipX = laser.baseX + 250.0f * laser.heading.GetCos();
            const float tipY = laser.baseY + 250.0f * laser.heading.GetSin();
            EXPECT_NEAR(needles[i]->x, tipX, 1e-2f);
            EXPECT_NEAR(needles[i]->y, tipY, 1e-2f);
        }
        if (step == 122) {
            const auto* box = dynamic_cast<const Qor::Rectangle*>(lasers[0]->GetHitShape().Get());
            ASSERT_TRUE(box);
            EXPECT_FLOAT_EQ(box->width, 8.0f);
            EXPECT_FLOAT_EQ(box->height, 220.0f);
        }
        if (step == 137) {
            EXPECT_NEAR(degreesOf(lasers[0]->heading), 90.0f, 1e-2f);
            EXPECT_NEAR(degreesOf(lasers[1]->heading), 90.0f, 1e-2f);
        }
    }
}

// The boss's rings of 14 / 20 / 26 bullets of kind 33 every 80 steps from step 63, after the
// unused draw; the needles' rings of 12 / 16 / 22 once they are older than 60, one draw each.
TEST(Boss2_6Test, TheBossAndItsNeedlesFireByDifficulty) {
    const struct {
        int32_t difficulty;
        size_t ring;
        int32_t needleFirst, needleInterval;
        size_t needleRing;
    } cases[] = {{0, 14, 130, 17, 12}, {1, 20, 132, 14, 16}, {2, 26, 132, 10, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss2_6", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(223));
        EXPECT_EQ(runner.At(63).draws, 2) << "the unused draw, then the ring's";
        for (int32_t step : {63, 143, 223}) {
            std::vector<Spawn> ring;
            for (const Spawn& s : runner.SpawnsAt(step, "Qor::AngleShot"))
                if (s.kind == 33) ring.push_back(s);
            ASSERT_EQ(ring.size(), c.ring) << step;
            EXPECT_EQ(ring[0].speed, 2.2f);
            EXPECT_NEAR(ring[0].added.x, 270.0f, 1e-3f);
            EXPECT_NEAR(ring[0].added.y, 100.0f, 1e-3f);
        }
        for (int32_t step = 64; step < c.needleFirst; ++step)
            EXPECT_EQ(runner.At(step).draws, 0) << step;
        for (int32_t step : {c.needleFirst, c.needleFirst + c.needleInterval}) {
            EXPECT_EQ(runner.At(step).draws, 2) << step;
            size_t shots = 0;
            for (const Spawn& s : runner.SpawnsAt(step, "Qor::AngleShot"))
                if (s.kind == 158 && s.speed == 1.8f) ++shots;
            EXPECT_EQ(shots, 2 * c.needleRing) << step;
        }
    }
}

} // namespace
