// The third phase of the stage-2 mid-boss: slowing bullets that split into held-back rings, and
// those that burst into small bullets.
#include "game/bosses/midboss2/BossH2_3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "game/engine/DelayEffect.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using namespace Qor::BossH2_3Classes;

// Follows a bullet through two splits, first each class alone and then the whole chain in the
// phase. The single-bullet tests make 39 updates, check or record the state, and let the 40th
// trigger the split. Children of the first split appear as delay effects in the shot effect layer,
// while the second puts its bullets straight into the enemy list. The phase test adds up these
// ages and delays into fixed steps.
class BossH2_3Test : public RunTest {};

// Returns the live list by reference, so each call sees what was added since the last.
const Qor::ObjectList<Qor::Effect>& pending(Qor::GamePanel& game) {
    return game.effectLayers[Qor::kShotEffectLayer];
}

TEST_F(BossH2_3Test, ADivShot0SplitsAtAge40IntoHeldBackChildrenAroundItsLine) {
    const struct {
        int32_t difficulty;
        size_t children;
        float apart;
    } cases[] = {{0, 6, 60.0f}, {1, 8, 45.0f}, {2, 8, 45.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        run->difficulty = c.difficulty;
        run->ClearEnemyShots(false, true);
        Qor::Angle heading(10.0f);
        DivShot0 parent(heading, 270.0f, 100.0f);
        // Counts are taken relative to this, so anything still listed from the previous case does
        // not matter.
        const size_t before = pending(*run).size();
        for (int32_t age = 1; age < 40; ++age)
            parent.Update();
        EXPECT_EQ(pending(*run).size(), before);
        parent.Update();
        EXPECT_FALSE(parent.alive);
        EXPECT_NEAR(parent.speed, 1.8f, 1e-5f);
        // The parent covers 118.8 units in 40 updates, a mean of 2.97 against a final speed of
        // 1.8, which shows it slowing. That matches a drop of 0.06 per update from 4.2. At 10
        // degrees the part along y is about 20.6.
        EXPECT_NEAR(parent.y - 100.0f, 118.8f * std::sin(10.0f * Qor::kPi / 180.0f), 0.01f);
        ASSERT_EQ(pending(*run).size(), before + c.children);
        // New effects go to the end of the list, so the children start after the first before
        // entries.
        auto effect = std::next(pending(*run).begin(), std::ptrdiff_t(before));
        for (size_t k = 0; k < c.children; ++k, ++effect) {
            const auto* delay = static_cast<const Qor::DelayEffect*>(*effect);
            EXPECT_EQ(delay->frames, 15);
            // The exact class is checked first, as the cast below does no check of its own.
            ASSERT_EQ(typeid(*delay->shot), typeid(DivShot1));
            const auto& child = static_cast<const DivShot1&>(*delay->shot);
            EXPECT_EQ(child.x, parent.x);
            EXPECT_EQ(child.speed, 4.2f);
            EXPECT_EQ(child.bulletKind, 32);
            // Not wrapped: the last of eight children is 7 * 45 = 315 degrees on from its parent,
            // not -45.
            const float offset = child.heading.radians - parent.heading.radians;
            EXPECT_NEAR(offset, float(k) * c.apart * Qor::kPi / 180.0f, 1e-5f) << k;
        }
    }
}

TEST_F(BossH2_3Test, ADivShot1BurstsWithOneDrawIntoSmallBullets) {
    const struct {
        int32_t difficulty;
        size_t shots;
        float speed;
    } cases[] = {{0, 5, 1.8f}, {1, 8, 2.2f}, {2, 12, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        run->difficulty = c.difficulty;
        Qor::Angle heading(100.0f);
        DivShot1 shot(heading, 270.0f, 100.0f);
        for (int32_t age = 1; age < 40; ++age)
            shot.Update();
        // A copy of the generator foretells the burst's draw without using it up. It has to be
        // taken after the 39th update and before the 40th, or the two would no longer be in the
        // same state.
        std::mt19937 rng = run->rng;
        const float u = Uniform(rng);
        const size_t before = run->enemyShots.size();
        const uint64_t draws = run->uniformDraws;
        shot.Update();
        EXPECT_FALSE(shot.alive);
        EXPECT_EQ(run->uniformDraws, draws + 1);
        ASSERT_EQ(run->enemyShots.size(), before + c.shots);
        const auto& first = static_cast<const Qor::AngleShot&>(
            **std::next(run->enemyShots.begin(), std::ptrdiff_t(before)));
        EXPECT_EQ(first.bulletKind, 16);
        EXPECT_EQ(first.speed, c.speed);
        EXPECT_EQ(first.x, shot.x);
        // The first bullet's heading is the draw as a share of a full turn: a draw of 0.25 would
        // give 90 degrees. The others are only counted.
        EXPECT_EQ(first.heading.radians, Qor::Angle(360.0f * u).radians);
    }
}

TEST_F(BossH2_3Test, OneRemovedBeforeAge40NeverSplits) {
    Qor::Angle heading(10.0f);
    DivShot0 parent(heading, 270.0f, 100.0f);
    DivShot1 child(heading, 270.0f, 100.0f);
    for (int32_t age = 1; age < 40; ++age) {
        parent.Update();
        child.Update();
    }
    // Both have made 39 updates, so the next is the one that would split them; erasing them now
    // must stop the children, the burst and its draw.
    parent.Erase();
    child.Erase();
    const uint64_t draws = run->uniformDraws;
    parent.Update();
    child.Update();
    EXPECT_TRUE(pending(*run).empty());
    EXPECT_TRUE(run->enemyShots.empty());
    EXPECT_EQ(run->uniformDraws, draws);
}

using PhaseTesting::PhaseRunner;

size_t ofKind(const std::vector<PhaseTesting::Spawn>& spawns, int32_t kind) {
    size_t n = 0;
    for (const PhaseTesting::Spawn& s : spawns)
        n += s.kind == kind;
    return n;
}

// The 20 items of the opening; eight bullets in step 61, their children pending from 100 and in
// play from 114 (moving first in 115), their bursts in 154 with a draw each. Thrown from the
// middle of the field, far from the ship, so that no child leaves the field or meets the ship's
// body before it bursts.
TEST(BossH2_3PhaseTest, BulletsSplitTwiceOnTheirSchedule) {
    // Both counts multiply up from the eight thrown: on difficulty 0 each gives 6 children, 8 * 6
    // = 48, and each child 5 bullets, 48 * 5 = 240.
    const struct {
        int32_t difficulty;
        size_t children, bursts;
    } cases[] = {{0, 48, 240}, {1, 64, 512}, {2, 64, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH2_3",
                           {.difficulty = c.difficulty, .pin = PhaseTesting::Point{30.0f, 570.0f}});
        ASSERT_TRUE(runner.RunTo(60));
        // Set between steps 60 and 61, so that the throw of step 61 starts from here.
        runner.Boss()->y = 300.0f;
        ASSERT_TRUE(runner.RunTo(155));
        EXPECT_EQ(ofKind(runner.SpawnsAt(1, "Qor::Item"), 0), 20u);
        // Four draws for each of the 20 items.
        EXPECT_EQ(runner.At(1).draws, 80);
        EXPECT_EQ(runner.SpawnsAt(61, "Qor::BossH2_3Classes::DivShot0").size(), 8u);
        // Age 1 falls in step 61, so age 40 falls in step 100. The 15 held steps, counting that
        // one, end in 114, and a child that first moves in 115 reaches age 40 in 154.
        EXPECT_EQ(ofKind(runner.SpawnsAt(100, "Qor::DelayEffect"), 32), c.children);
        EXPECT_EQ(runner.At(100).draws, 0);
        EXPECT_EQ(runner.SpawnsAt(114, "Qor::BossH2_3Classes::DivShot1").size(), c.children);
        const std::vector<PhaseTesting::Spawn> bursts = runner.SpawnsAt(154, "Qor::AngleShot");
        EXPECT_EQ(ofKind(bursts, 16), c.bursts);
        // Equal to the count by kind above, so no angle shot of another kind was fired in this
        // step.
        EXPECT_EQ(bursts.size(), c.bursts);
        EXPECT_EQ(runner.At(154).draws, int64_t(c.children));
        for (int32_t step = 101; step < 154; ++step)
            EXPECT_TRUE(runner.SpawnsAt(step, "Qor::AngleShot").empty()) << step;
    }
}

} // namespace
