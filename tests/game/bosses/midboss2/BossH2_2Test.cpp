// The second phase of the stage-2 mid-boss: bullets and lasers curving apart in pairs.
#include "game/bosses/midboss2/BossH2_2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using namespace Qor::BossH2_2Classes;

// Checks the curving bullets and lasers by hand-stepping them, then the phase's timetable and its
// handover through a runner. The two template variants are compared with each other as mirror
// images, and the laser with the bullet of its own variant, so the curve itself is pinned down by
// just its total turn and the age it ends. The phase tests count spawns and random draws by step.
class BossH2_2Test : public RunTest {};

constexpr float kDegree = Qor::kPi / 180.0f;

TEST_F(BossH2_2Test, APairCurvesApartAsMirrorImagesThenFliesStraight) {
    const float start = 30.0f;
    Qor::Angle heading(start);
    RotShot<1> right(heading, 270.0f, 100.0f);
    RotShot<0> left(heading, 270.0f, 100.0f);
    const float c = std::cos(start * kDegree);
    const float s = std::sin(start * kDegree);
    for (int32_t age = 1; age <= 200; ++age) {
        // Kept from before the update, so that from age 140 on an unchanged value shows the curve
        // has ended.
        const float vx = right.vx;
        right.Update();
        left.Update();
        SCOPED_TRACE(age);
        // left's offset reflected about the starting line lands on right's.
        const float lx = left.x - 270.0f;
        const float ly = left.y - 100.0f;
        // Length of left's offset along the starting direction. Twice that along the line, less
        // the offset, is its reflection: an offset of (0, 1) about 30 degrees has along = 0.5 and
        // lands on (0.866, -0.5).
        const float along = lx * c + ly * s;
        EXPECT_NEAR(2.0f * along * c - lx, right.x - 270.0f, 0.01f);
        EXPECT_NEAR(2.0f * along * s - ly, right.y - 100.0f, 0.01f);
        // The difference is taken without wrapping, so the heading must keep counting past a half
        // turn: right ends at 30 + 162.4 = 192.4 degrees, left at -132.4.
        const float turned = right.heading.radians - start * kDegree;
        EXPECT_NEAR(start * kDegree - left.heading.radians, turned, 1e-5f);
        if (age == 139) {
            EXPECT_NEAR(turned, 162.4f * kDegree, 1e-4f);
        }
        if (age >= 140) {
            EXPECT_EQ(right.vx, vx) << "straight on";
        }
    }
    EXPECT_TRUE(right.uncancellable);
}

TEST_F(BossH2_2Test, ALaserTracesTheCurveOfItsBulletAndIsCancellable) {
    Qor::Angle heading(200.0f);
    // Both are allocated with new because they are handed to the run's enemy list after the
    // comparison.
    auto* shot = new RotShot<0>(heading, 270.0f, 100.0f);
    auto* laser = new RotLaser<0>(heading, 270.0f, 100.0f);
    EXPECT_FALSE(laser->uncancellable);
    EXPECT_FALSE(laser->regraze);
    EXPECT_EQ(laser->vx, shot->vx);
    for (int32_t age = 1; age <= 150; ++age) {
        shot->Update();
        laser->Update();
        const Qor::CurvedLaser::Position& head = laser->points[laser->head];
        // Exact equality, with no tolerance: the laser's head has to go through the same
        // arithmetic as the bullet, step for step.
        ASSERT_EQ(head.x, shot->x) << age;
        ASSERT_EQ(head.y, shot->y) << age;
        ASSERT_EQ(laser->heading.radians, shot->heading.radians) << age;
        ASSERT_EQ(laser->vx, shot->vx) << age;
    }
    run->AddEnemyShot(shot);
    run->AddEnemyShot(laser);
    run->ClearEnemyShots(false, false);
    EXPECT_TRUE(shot->alive) << "a bomb's clear spares the bullets";
    EXPECT_FALSE(laser->alive);
}

using PhaseTesting::PhaseRunner;

// Counts spawns that match both the kind and a delay of 15; each comparison adds 0 or 1.
size_t pendingOfKind(const std::vector<PhaseTesting::Spawn>& spawns, int32_t kind) {
    size_t n = 0;
    for (const PhaseTesting::Spawn& s : spawns)
        n += s.kind == kind && s.delay == 15;
    return n;
}

// A 188-step cycle from step 61: the flower, its lasers 8 steps later, four rings 30 apart,
// the random move; one draw for the flower, one per ring and two for the move.
TEST(BossH2_2PhaseTest, ACycleIsAFlowerItsLasersFourRingsAndAMove) {
    const struct {
        int32_t difficulty;
        size_t petals, ring;
    } cases[] = {{0, 12, 60}, {1, 18, 80}, {2, 20, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH2_2", {.difficulty = c.difficulty});
        // Step 249 is 61 + 188, the first of the second cycle, so the flower can be checked twice.
        ASSERT_TRUE(runner.RunTo(249));
        for (int32_t flower : {61, 249}) {
            EXPECT_EQ(runner.SpawnsAt(flower, "Qor::BossH2_2Classes::RotShot<1>").size(), c.petals);
            EXPECT_EQ(runner.SpawnsAt(flower, "Qor::BossH2_2Classes::RotShot<0>").size(), c.petals);
        }
        EXPECT_EQ(runner.SpawnsAt(69, "Qor::BossH2_2Classes::RotLaser<1>").size(), c.petals);
        EXPECT_EQ(runner.SpawnsAt(69, "Qor::BossH2_2Classes::RotLaser<0>").size(), c.petals);
        int64_t draws = 0;
        // Stops before 249, whose flower would add a draw of the next cycle. What remains is 1 + 4
        // + 2 = 7.
        for (int32_t step = 61; step < 249; ++step) {
            const bool ring = step == 99 || step == 129 || step == 159 || step == 189;
            // Steps without a ring must have none, so an early, late or extra ring fails as well
            // as a missing one.
            EXPECT_EQ(pendingOfKind(runner.SpawnsAt(step), 168), ring ? c.ring : 0u) << step;
            draws += runner.At(step).draws;
        }
        EXPECT_EQ(draws, 7);
        EXPECT_EQ(runner.At(61).draws, 1);
    }
}

// What the phase leaves flying meets the next one's first clear: every curving bullet becomes
// an item.
TEST(BossH2_2PhaseTest, TheNextPhasesFirstClearTurnsTheCurvingBulletsIntoItems) {
    PhaseRunner runner("BossH2_2");
    ASSERT_TRUE(runner.RunTo(70));
    size_t curving = 0;
    for (const Qor::Shot* shot : runner.Game().enemyShots)
        curving += shot->uncancellable;
    // Twelve petals of each variant. The lasers of step 69 are already out but do not count, being
    // cancellable.
    EXPECT_EQ(curving, 24u);
    runner.Kill(1800);
    ASSERT_TRUE(runner.RunTo(72));
    EXPECT_EQ(runner.SceneName(), "BossH2_3");
    size_t cleared = 0;
    for (const PhaseTesting::Spawn& s : runner.SpawnsAt(72, "Qor::Item"))
        cleared += s.kind == 8;
    // A lower bound, since other things cleared in the same step may leave items of this kind too.
    EXPECT_GE(cleared, curving);
    // A cleared bullet may still be listed, so one counts as left over only if it is also alive.
    for (const Qor::Shot* shot : runner.Game().enemyShots)
        EXPECT_FALSE(shot->alive && shot->uncancellable);
}

} // namespace
