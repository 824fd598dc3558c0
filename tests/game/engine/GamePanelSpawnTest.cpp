// The spawn interface: appending, the point-item burst, clearing shots into items and the
// enemy-information array.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PlayTestSupport.h"
#include "game/engine/Angle.h"

namespace {

using namespace PlayTesting;

// Calls the spawn functions on a fresh run without stepping it, then reads the lists and the draw
// counter they leave. An object erased here stays in its list, flagged as not alive, because no
// step runs to delete it; the tests can therefore still read it through their own pointers. The
// expected draws come from a copy of the run's generator, which must be taken before the call it
// checks.
class GamePanelSpawnTest : public RunTest {
protected:
    Qor::GamePanel& game() { return *run; }
};

TEST_F(GamePanelSpawnTest, DropItemsBurstsPointItemsFourDrawsEach) {
    struct Case {
        int32_t count;
        // The spread is 7 times the count, so 4 items give 28 and 0.8 x 28 = 22.4; a single item
        // has no spread at all.
        float reducedSpread; // 0.8 x the spread
    } cases[] = {{-1, 0}, {0, 0}, {1, 0.0f}, {4, 22.4f}, {5, 28.0f}, {20, 112.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        game().items.clear();
        std::mt19937 reference = game().rng;
        const uint64_t drawsBefore = game().uniformDraws;
        game().scene->DropItems(c.count, 200.0f, 300.0f);
        // A count of -1 makes nothing; left negative, 4 * made would turn into a huge unsigned
        // number.
        const int32_t made = c.count > 0 ? c.count : 0;
        ASSERT_EQ(int32_t(game().items.size()), made);
        EXPECT_EQ(game().uniformDraws - drawsBefore, uint64_t(4 * made));
        for (Qor::Item* item : game().items) {
            // The burst draws the vertical part first, then the horizontal one; swapping the two
            // would expect other items.
            const float u1 = Uniform(reference);
            const float u2 = Uniform(reference);
            Uniform(reference); // the item's own two
            Uniform(reference);
            // For 20 items and draws from 0 to 1, dy runs from -138.4 to -26.4, so each item pops
            // upward, and dx runs from -56 to 56.
            const float dy = (u1 - 0.7f) * c.reducedSpread - 60.0f;
            const float dx = (u2 - 0.5f) * c.reducedSpread;
            EXPECT_EQ(item->kind, 0);
            EXPECT_EQ(item->x, 200.0f);
            EXPECT_EQ(item->y, 300.0f);
            EXPECT_EQ(item->ax, PopAcceleration(dx));
            EXPECT_EQ(item->ay, PopAcceleration(dy));
        }
        EXPECT_EQ(game().rng, reference);
        // The list holds plain pointers and clear() frees nothing, so the items are deleted here;
        // the list must then be cleared before anything walks it.
        for (Qor::Item* item : game().items)
            delete item;
    }
    game().items.clear();
}

TEST_F(GamePanelSpawnTest, SingleDropPopsStraightUpBySixty) {
    game().scene->DropItems(1, 100.0f, 100.0f);
    ASSERT_EQ(game().items.size(), 1u);
    const Qor::Item* item = game().items.front();
    EXPECT_EQ(item->vx, 0.0f);
    EXPECT_EQ(item->ax, 0.0f);
    EXPECT_EQ(item->ay, PopAcceleration(-60.0f));
    EXPECT_FLOAT_EQ(item->vy, -3.0375f);
}

TEST_F(GamePanelSpawnTest, AddEffectFilesByLayerAndRefusesLayerEight) {
    game().AddEffect(new TestEffect("effect", 6));
    EXPECT_EQ(game().effectLayers[6].size(), 1u);
    // A debug build dies in a child process, so this run's layer 7 stays empty; with NDEBUG the
    // call runs in place and adds the effect, which is why the size is checked only there.
    EXPECT_DEBUG_DEATH(game().AddEffect(new TestEffect("bad", 8)), "layer");
#ifdef NDEBUG
    EXPECT_EQ(game().effectLayers[7].size(), 1u) << "clamped to the last layer";
#endif
}

struct Fixture {
    TestShot* cancellable;
    TestShot* uncancellable;
    TestEffect* pending;   // layer 5
    TestEffect* elsewhere; // layer 2
};

// Shots go in before effects and every object has its own position, so the item positions tell
// which object left an item and in what order.
Fixture addClearFixture(Qor::GamePanel& game) {
    Fixture f{new TestShot("shot", 10, 20), new TestShot("uncancellable", 30, 40, true),
              new TestEffect("layer 5", 5, 50, 60), new TestEffect("layer 2", 2, 70, 80)};
    game.AddEnemyShot(f.cancellable);
    game.AddEnemyShot(f.uncancellable);
    game.AddEffect(f.pending);
    game.AddEffect(f.elsewhere);
    return f;
}

struct Spot {
    float x, y;
    bool operator==(const Spot&) const = default;
};

std::vector<Spot> itemSpots(const Qor::GamePanel& game, int32_t kind) {
    std::vector<Spot> spots;
    for (const Qor::Item* item : game.items) {
        EXPECT_EQ(item->kind, kind);
        spots.push_back({item->x, item->y});
    }
    return spots;
}

TEST_F(GamePanelSpawnTest, ClearEnemyShotsOverCancellableShotsAndLayerFive) {
    struct Case {
        // toItems decides whether what is erased leaves an item; all widens the erasing to
        // uncancellable shots and layer 5. Layer 2 survives in every case.
        bool toItems, all;
        bool uncancellableErased, pendingErased;
        std::vector<Spot> items;
    } cases[] = {
        {false, false, false, false, {}},
        {true, false, false, false, {{10, 20}}},
        {false, true, true, true, {}},
        {true, true, true, true, {{10, 20}, {30, 40}, {50, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "toItems " << c.toItems << ", all " << c.all);
        run = NewRun(0, 0);
        Fixture f = addClearFixture(game());
        // These items, unlike those of DropItems, must take no draws.
        const uint64_t draws = game().uniformDraws;
        game().ClearEnemyShots(c.toItems, c.all);
        EXPECT_FALSE(f.cancellable->alive);
        EXPECT_EQ(f.uncancellable->alive, !c.uncancellableErased);
        EXPECT_EQ(f.pending->alive, !c.pendingErased);
        EXPECT_EQ(f.pending->erases, c.pendingErased ? 1 : 0);
        EXPECT_TRUE(f.elsewhere->alive);
        EXPECT_EQ(itemSpots(game(), 8), c.items);
        EXPECT_EQ(game().uniformDraws, draws);
    }
}

TEST_F(GamePanelSpawnTest, ShotsStrictlyInsideTheCircleBecomeItems) {
    auto* onCircle = new TestShot("on the circle", 103, 104); // distance exactly 5
    auto* inside = new TestShot("inside", 101, 101);
    // It lies at the very centre, so nothing but being uncancellable spares it.
    auto* uncancellable = new TestShot("uncancellable", 100, 100, true);
    auto* erasedEarlier = new TestShot("erased earlier", 99, 98);
    auto* outside = new TestShot("outside", 200, 200);
    for (TestShot* shot : {onCircle, inside, uncancellable, erasedEarlier, outside})
        game().AddEnemyShot(shot);
    // About 2.2 from the centre and still in the list, it leaves an item although it is no longer
    // alive.
    erasedEarlier->Erase();

    game().ShotsToItemsInCircle(100.0f, 100.0f, 5.0f);
    EXPECT_TRUE(onCircle->alive);
    EXPECT_FALSE(inside->alive);
    EXPECT_TRUE(uncancellable->alive);
    EXPECT_TRUE(outside->alive);
    EXPECT_EQ(itemSpots(game(), 7), (std::vector<Spot>{{101, 101}, {99, 98}}));
}

TEST_F(GamePanelSpawnTest, EnemyInfosFollowLiveEnemiesAndGiveOwnerlessRecordsForDeadOnes) {
    EXPECT_EQ(game().GetEnemyInfos().Count(), 0u);

    auto* first = new TestEnemy("first", 10, 0, 0);
    auto* dead = new TestEnemy("dead", 10, 0, 0);
    auto* last = new TestEnemy("last", 10, 0, 0);
    for (TestEnemy* enemy : {first, dead, last})
        game().AddEnemy(enemy);
    dead->Erase();

    Qor::GamePanel::EnemyInfoArray one = game().GetEnemyInfos();
    ASSERT_EQ(one.Count(), 3u);
    Vesk::Ptr<Qor::EnemyInfo, 0> kept = one[0];
    Qor::GamePanel::EnemyInfoArray two = game().GetEnemyInfos();
    ASSERT_EQ(two.Count(), 3u);
    EXPECT_NE(one.Get(), two.Get()) << "rebuilt on every call";
    EXPECT_EQ(two.Get(), game().enemyInfos.Get());
    EXPECT_EQ(one[0].Get(), two[0].Get());
    EXPECT_EQ(one[2].Get(), two[2].Get());
    EXPECT_EQ(two[0]->owner, first);
    EXPECT_EQ(two[2]->owner, last);
    EXPECT_EQ(one[1]->owner, nullptr);
    EXPECT_EQ(two[1]->owner, nullptr);
    EXPECT_NE(one[1].Get(), two[1].Get()) << "a fresh record per call for a dead enemy";

    // With the arrays gone the kept handle still reads the record; erasing the enemy then clears
    // owner, so a holder finds null and not a dangling pointer.
    one = Qor::GamePanel::EnemyInfoArray();
    two = Qor::GamePanel::EnemyInfoArray();
    game().enemyInfos = Qor::GamePanel::EnemyInfoArray();
    EXPECT_EQ(kept->owner, first) << "a kept handle outlives the arrays";
    first->Erase();
    EXPECT_EQ(kept->owner, nullptr);
}

} // namespace
