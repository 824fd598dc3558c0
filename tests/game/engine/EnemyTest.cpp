// Enemy damage and the item drop it pays for in random draws.
#include <gtest/gtest.h>

#include <random>

#include "PlayTestSupport.h"
#include "game/engine/Angle.h"

namespace {

using namespace PlayTesting;

// Damages enemies in fresh runs and checks the remaining hit points, the items dropped and the
// random draws spent on them. A copy of the run's generator, taken before the hit, replays the
// same draws to predict each item's motion, so the number and order of draws matter as much as the
// result. The second half follows the info object that outlives its enemy and must lose its owner
// pointer in time.
class EnemyTest : public PlayTest {};

// The item count equals the drop in hp / step, rounded down. With step 10, 35 to 29 goes from 3 to
// 2 and pays one item, while 29 to 21 stays at 2; with step 7, 35 to 25 goes from 5 to 3 and pays
// two.
TEST_F(EnemyTest, DamageDropsOneItemPerStepCrossed) {
    struct Case {
        const char* name;
        int32_t ship, hp, power;
        bool invincible, barrier;
        int32_t hpAfter, items, itemKind;
        bool erased;
    } cases[] = {
        {"ship 0: 35 by 10", 0, 35, 10, false, false, 25, 1, 3, false},
        {"ship 0: 35 by 6", 0, 35, 6, false, false, 29, 1, 3, false},
        {"ship 0: 29 by 8", 0, 29, 8, false, false, 21, 0, 3, false},
        {"ship 2 (step 7): 35 by 10", 2, 35, 10, false, false, 25, 2, 3, false},
        {"ship 1 under the barrier", 1, 35, 10, false, true, 25, 1, 4, false},
        {"overkill counts down to 0 only", 0, 35, 100, false, false, 0, 3, 3, true},
        {"a dead enemy drops nothing", 0, 0, 10, false, false, 0, 0, 3, true},
        {"invincible", 0, 35, 10, true, false, 35, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vesk::Ptr<Qor::GamePanel> run = NewRun(c.ship, 0);
        run->player->barrierOn = c.barrier;
        auto* enemy = new TestEnemy("enemy", c.hp, 100, 200);
        enemy->invincible = c.invincible;
        if (c.hp == 0) enemy->Erase();
        run->AddEnemy(enemy);
        std::mt19937 reference = run->rng;
        const uint64_t draws = run->uniformDraws;

        enemy->Damage(c.power);
        EXPECT_EQ(enemy->hp, c.hpAfter);
        EXPECT_EQ(!enemy->alive, c.erased);
        ASSERT_EQ(int32_t(run->items.size()), c.items);
        EXPECT_EQ(run->uniformDraws - draws, uint64_t(2 * c.items));
        for (const Qor::Item* item : run->items) {
            // The angle is drawn before the distance, which lies between 30 and 60; swapping the
            // two would give other items from the same seed.
            const float u1 = Uniform(reference);
            Qor::Angle heading(u1 * 180.0f);
            const float distance = (Uniform(reference) + 1.0f) * 30.0f;
            EXPECT_EQ(item->kind, c.itemKind);
            EXPECT_EQ(item->x, 100.0f);
            EXPECT_EQ(item->y, 200.0f);
            EXPECT_EQ(item->ax, PopAcceleration(heading.GetCos() * distance));
            EXPECT_EQ(item->ay, PopAcceleration(heading.GetSin() * distance));
            EXPECT_LE(item->ay, 0.0f) << "items pop into the lower half-circle";
        }
    }
}

TEST_F(EnemyTest, EnemyInfoIsSharedWhileAliveAndLetGoAtErase) {
    Vesk::Ptr<Qor::GamePanel> run = NewRun(0, 0);
    auto* enemy = new TestEnemy("enemy", 10, 0, 0);
    run->AddEnemy(enemy);
    Vesk::Ptr<Qor::EnemyInfo, 0> info = enemy->GetEnemyInfo();
    EXPECT_EQ(enemy->GetEnemyInfo().Get(), info.Get());
    EXPECT_EQ(info->owner, enemy);
    enemy->Damage(10);
    // The kill clears the raw owner pointer, since holders of the info may outlive the enemy.
    EXPECT_EQ(info->owner, nullptr);
    EXPECT_FALSE(enemy->info);
    Vesk::Ptr<Qor::EnemyInfo, 0> late = enemy->GetEnemyInfo();
    EXPECT_EQ(late->owner, nullptr);
    // A dead enemy keeps no info, so each of these two calls makes its own.
    EXPECT_NE(late.Get(), enemy->GetEnemyInfo().Get());

    // Not added to a run, so the test owns this enemy and may delete it.
    auto* deleted = new TestEnemy("deleted", 10, 0, 0);
    Vesk::Ptr<Qor::EnemyInfo, 0> orphan = deleted->GetEnemyInfo();
    delete deleted;
    EXPECT_EQ(orphan->owner, nullptr) << "the destructor clears the owner";
}

} // namespace
