// The boss phase base: damage and its dream items, the move to a point, the shape, and the life
// gauge with its two-way link to the boss.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/StateHash.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;

class BossSceneTest : public RunTest {
protected:
    // The run on the Frame, stepping the boss as its scene.
    TestBoss* useBoss(TestBoss* boss) {
        // The run goes on the Frame before the boss becomes its scene. The run deletes its scene,
        // so a boss passed here must come from new, whereas tests that call a boss directly keep
        // it on the stack.
        Vesk::Game::Frame::GetInstance()->AddPanel(run);
        UseScene(*run, boss);
        return boss;
    }
};

// Makes the scene that takes over once a boss built with it is finished.
Qor::STGScene* closing() {
    return new TestClosing;
}

TEST_F(BossSceneTest, ConstructionAddsTheGaugeOnLayer7) {
    TestBoss boss(1300, 10, 100, 50);
    ASSERT_NE(boss.hpEffect, nullptr);
    ASSERT_EQ(run->effectLayers[7].size(), 1u);
    EXPECT_EQ(run->effectLayers[7].front(), boss.hpEffect);
    EXPECT_EQ(boss.hpEffect->maxHp, 1300);
    EXPECT_EQ(boss.hpEffect->boss, &boss);
    EXPECT_TRUE(boss.isBoss);
    EXPECT_TRUE(boss.alive);
    EXPECT_FALSE(boss.invincible);
    EXPECT_EQ(boss.moveTask.task, nullptr);
}

// One item per multiple of the step crossed, each from two draws.
TEST_F(BossSceneTest, DamageThrowsAnItemForEveryStepCrossed) {
    // The power of one hit, the hit points it must leave and the number of items it must throw.
    struct Hit {
        int32_t power, hp;
        size_t items;
    };
    // A multiple counts when it is above the new hit points and not above the old. Ships 0 and 1
    // fit a step of 10: 1300 to 1275 passes 1300, 1290 and 1280. Ship 2 fits a step of 7: 1300 to
    // 1270 passes 1295, 1288, 1281 and 1274, and 1267 counts when 1266 is reached. Hit points stop
    // at 0, which throws no item itself.
    struct Case {
        const char* name;
        int32_t ship, hp;
        bool invincible;
        std::vector<Hit> hits;
    } cases[] = {
        {"ship 0", 0, 1300, false, {{25, 1275, 3}, {4, 1271, 0}, {2, 1269, 1}}},
        {"ship 1", 1, 1300, false, {{30, 1270, 3}}},
        {"ship 2", 2, 1300, false, {{30, 1270, 4}, {3, 1267, 0}, {1, 1266, 1}}},
        {"overkill, then dead", 0, 25, false, {{40, 0, 2}, {5, 0, 0}}},
        {"invincible", 0, 1300, true, {{100, 1300, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->ship = c.ship;
        TestBoss boss(c.hp, 10, 100, 50);
        boss.invincible = c.invincible;
        for (const Hit& hit : c.hits) {
            const size_t items = run->items.size();
            // The number of draws matters as much as the items: an extra draw would shift every
            // later random number of the run.
            const uint64_t draws = run->uniformDraws;
            boss.Damage(hit.power);
            EXPECT_EQ(boss.hp, hit.hp);
            EXPECT_EQ(run->items.size() - items, hit.items);
            EXPECT_EQ(run->uniformDraws - draws, 2 * hit.items);
        }
        const bool dead = c.hits.back().hp == 0;
        EXPECT_EQ(boss.alive, !dead);
        EXPECT_EQ(boss.finished, dead);
        EXPECT_EQ(boss.hpEffect->alive, !dead) << "the gauge goes with the boss";
        // A dead boss gives no shape, so nothing can hit it again.
        EXPECT_EQ(bool(boss.GetHitShape()), !dead);
    }
}

// Kind 3, or 4 under the barrier, popping 30 to 60 pixels below the boss.
TEST_F(BossSceneTest, DamageItemsPopBelowTheBoss) {
    for (bool barrier : {false, true}) {
        SCOPED_TRACE(barrier);
        run->player->barrierOn = barrier;
        run->items.clear();
        TestBoss boss(100, 10, 120, 80);
        // A copy of the generator taken before the hit yields the same two numbers that Damage is
        // about to draw.
        std::mt19937 reference = run->rng;
        boss.Damage(10);
        ASSERT_EQ(run->items.size(), 1u);
        // The first draw is the direction, from 0 to 180 degrees, where the sine is not negative
        // and the item therefore goes down. The second is the distance: 0.5 gives 1.5 * 30 = 45
        // pixels. Swapping the two would break the match.
        const float u1 = Uniform(reference);
        Qor::Angle heading(u1 * 180.0f);
        const float distance = (Uniform(reference) + 1.0f) * 30.0f;
        // The expected speed comes from Item's own constructor, so the test does not depend on how
        // an offset becomes a velocity. Kind 3 serves for both cases, as the velocity must not
        // depend on the kind.
        Qor::Item expected(120, 80, heading.GetCos() * distance, heading.GetSin() * distance, 3);
        const Qor::Item& item = *run->items.front();
        EXPECT_EQ(item.kind, barrier ? 4 : 3);
        EXPECT_EQ(item.x, 120.0f);
        EXPECT_EQ(item.y, 80.0f);
        EXPECT_EQ(item.vx, expected.vx);
        EXPECT_EQ(item.vy, expected.vy);
        EXPECT_GE(item.vy, 0.0f);
        // The list holds plain pointers and clear() frees nothing, so the item is deleted here and
        // its pointer is dropped by the next clear.
        delete run->items.front();
    }
    run->items.clear();
}

// On target after n moves within rounding, then still; frames below 1 act as 1.
TEST_F(BossSceneTest, MoveToLandsOnTheTargetAfterExactlyNMoves) {
    struct Path {
        float x, y, tx, ty;
    } paths[] = {
        {270, 120, 270, 120}, {100, 50, 400, 300}, {450, 200, 60, 90}, {0.5f, 33, -7, 580}};
    for (int32_t n : {1, 2, 60, 70, 80, 100}) {
        for (const Path& p : paths) {
            SCOPED_TRACE(testing::Message() << "n " << n << " to " << p.tx << ", " << p.ty);
            TestBoss boss(100, 10, p.x, p.y);
            boss.MoveTo(p.tx, p.ty, n);
            for (int k = 0; k < n; ++k) {
                // The task must still be there before each of the n moves and gone after the last,
                // which rules out arriving early as well as late.
                ASSERT_NE(boss.moveTask.task, nullptr) << "move " << k;
                boss.Move();
            }
            EXPECT_NEAR(boss.x, p.tx, 2e-3);
            EXPECT_NEAR(boss.y, p.ty, 2e-3);
            EXPECT_EQ(boss.vx, 0.0f);
            EXPECT_EQ(boss.vy, 0.0f);
            EXPECT_EQ(boss.moveTask.task, nullptr);
            // With the task gone, one more Move must leave the boss exactly where it stands.
            const float x = boss.x, y = boss.y;
            boss.Move();
            EXPECT_EQ(boss.x, x);
            EXPECT_EQ(boss.y, y);
        }
    }
    for (int32_t n : {0, -3}) {
        SCOPED_TRACE(n);
        TestBoss one(100, 10, 100, 50), boss(100, 10, 100, 50);
        // A move in one frame is the reference that 0 and -3 have to match, in velocity as well as
        // in position.
        one.MoveTo(300, 20, 1);
        boss.MoveTo(300, 20, n);
        EXPECT_EQ(boss.vx, one.vx);
        one.Move();
        boss.Move();
        EXPECT_EQ(boss.x, one.x);
        EXPECT_EQ(boss.y, one.y);
        EXPECT_EQ(boss.moveTask.task, nullptr);
    }
}

TEST_F(BossSceneTest, ASecondMoveToRestartsFromWhereTheBossIsInTheSameBlock) {
    TestBoss boss(100, 10, 100, 50);
    boss.MoveTo(400, 300, 60);
    // The task is built inside a block that the boss keeps, so a later MoveTo reuses the memory
    // and the address must not change.
    void* buffer = boss.moveTask.buffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(static_cast<void*>(boss.moveTask.task), buffer);
    // Stops after 25 of the 60 moves, so that the second MoveTo interrupts a task still under way.
    for (int k = 0; k < 25; ++k)
        boss.Move();
    // A boss that never moved, placed at the same point, shows what the velocity must be if
    // nothing is left over from the first move.
    TestBoss fresh(100, 10, boss.x, boss.y);
    fresh.MoveTo(200, 100, 80);
    boss.MoveTo(200, 100, 80);
    EXPECT_EQ(boss.moveTask.buffer, buffer);
    EXPECT_EQ(boss.vx, fresh.vx) << "the old velocity plays no part";
    EXPECT_EQ(boss.vy, fresh.vy);
    for (int k = 0; k < 80; ++k)
        boss.Move();
    EXPECT_NEAR(boss.x, 200.0f, 2e-3);
    EXPECT_NEAR(boss.y, 100.0f, 2e-3);
    EXPECT_EQ(boss.moveTask.task, nullptr);
}

// Called from the phase's own script, Damage never yields: the next statement runs in the same
// step and the items are there.
TEST_F(BossSceneTest, DamageFromTheScriptGoesOnInTheSameStep) {
    auto script = [](TestBoss& boss) {
        // 20 points against 15 kill the boss and cross the multiple 10 once, hence one item.
        boss.Damage(20);
        Log().push_back("finished " + std::to_string(boss.finished) + ", items " +
                        std::to_string(boss.gamePanel->items.size()));
    };
    useBoss(new TestBoss(15, 10, 100, 50, script, closing));
    // Drops whatever was logged while the boss was set up, so that the log holds one step.
    Log().clear();
    run->Update();
    // The script's line comes first, and the boss's own two entries still follow in the step that
    // finishes it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"finished 1, items 1", "boss move", "boss"}));
    EXPECT_TRUE(run->effectLayers[7].empty()) << "the gauge went in the deletion pass";
    EXPECT_EQ(run->boss, nullptr);
}

// The death path in a step: the gauge is deleted before the phase it points to.
TEST_F(BossSceneTest, AShotDownPhaseLeavesNoGauge) {
    TestBoss* boss = useBoss(new TestBoss(3, 20, 100, 50, nullptr, closing));
    run->AddPlayerShot(new TestPShot("P", 100, 50, 5));
    run->Update();
    EXPECT_TRUE(run->effectLayers[7].empty());
    EXPECT_NE(run->scene, boss);
    EXPECT_EQ(run->boss, nullptr);
    // One more step with the next scene in place, where a pointer left to the deleted phase would
    // be used.
    run->Update();
}

TEST_F(BossSceneTest, APhaseDeletedFirstLeavesItsGaugeErasedAndBlind) {
    TestBoss* boss = useBoss(new TestBoss(100, 20, 100, 50));
    Qor::BossScene::HPEffect* gauge = boss->hpEffect;
    // Replacing the scene deletes the boss at once, while its gauge stays in the layer until the
    // next step. In between the gauge must hold no pointer to the boss.
    UseScene(*run, new TestClosing);
    EXPECT_FALSE(gauge->alive);
    EXPECT_EQ(gauge->boss, nullptr);
    auto frame = Vesk::MakePtr<RecordingImage>(408, 16);
    gauge->gaugeImage = frame;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    // Drawing without a boss must neither read hit points nor draw the frame, which is why a
    // recording picture was put in.
    gauge->Draw(g);
    delete g;
    EXPECT_TRUE(frame->calls.empty());
    run->Update();
    EXPECT_TRUE(run->effectLayers[7].empty());
}

TEST_F(BossSceneTest, AGaugeDeletedFirstIsForgottenByItsBoss) {
    TestBoss* boss = useBoss(new TestBoss(5, 20, 100, 50));
    // The opposite order: the gauge is erased and then deleted by the step, and the boss has to
    // lose its pointer to it.
    boss->hpEffect->Erase();
    run->Update();
    EXPECT_TRUE(run->effectLayers[7].empty());
    EXPECT_EQ(boss->hpEffect, nullptr);
    // The boss dies here without a gauge, so the death path must cope with hpEffect being null.
    boss->Damage(10);
    EXPECT_FALSE(boss->alive);
    UseScene(*run, new TestClosing);
}

// The bar is hp * 400 / maxHp wide in whole pixels; no bar at all without hit points to share.
TEST_F(BossSceneTest, GaugeShowsTheShareOfHitPointsLeft) {
    // 1299 * 400 / 1300 is 399.7 and is cut to 399. One hit point of 1300 gives 0.3, a bar drawn
    // with width 0. With maxHp 0 there is nothing to divide by and no bar is drawn, though the
    // frame is.
    struct Case {
        int32_t maxHp, hp;
        int bar; // -1: not drawn
    } cases[] = {{1300, 1300, 400}, {1300, 650, 200}, {1300, 1299, 399},
                 {1300, 1, 0},      {1300, 0, 0},     {0, 0, -1}};
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " of " << c.maxHp);
        TestBoss boss(c.maxHp, 10, 100, 50);
        // Set directly, without Damage, because the gauge reads the boss's hit points when it
        // draws.
        boss.hp = c.hp;
        auto frame = Vesk::MakePtr<RecordingImage>(408, 16);
        auto bar = Vesk::MakePtr<RecordingImage>(400, 8);
        boss.hpEffect->gaugeImage = frame;
        boss.hpEffect->barImage = bar;
        boss.hpEffect->Draw(g);
        ASSERT_EQ(frame->calls.size(), 1u);
        const Placement at = PlacementOf(frame->calls[0], 408);
        EXPECT_EQ(at.left, 46.0f - 0.5f);
        EXPECT_EQ(at.top, 26.0f - 0.5f);
        if (c.bar < 0) {
            EXPECT_TRUE(bar->calls.empty());
            continue;
        }
        ASSERT_EQ(bar->calls.size(), 1u);
        const std::vector<Vesk::Game::Vertex2D>& v = bar->calls[0].vertices;
        // The frame is 408 by 16 and the bar 400 by 8, so the bar sits 4 pixels inside it: 46 + 4
        // and 26 + 4, less the half pixel of recorded vertices.
        EXPECT_EQ(v[0].x, 50.0f - 0.5f);
        EXPECT_EQ(v[0].y, 30.0f - 0.5f);
        EXPECT_EQ(v[1].x - v[0].x, float(c.bar));
        EXPECT_EQ(v[2].y - v[0].y, 8.0f) << "clipped to the bar";
    }
    delete g;
}

TEST_F(BossSceneTest, AnEmptyShapeIsNeverHitUntilSetShape) {
    // A second argument of 0 builds the boss without a shape, although it stands exactly where the
    // shot does.
    TestBoss* boss = useBoss(new TestBoss(100, 0, 100, 50));
    EXPECT_FALSE(boss->GetHitShape());
    run->AddPlayerShot(new TestPShot("P", 100, 50, 5));
    run->Update();
    EXPECT_EQ(boss->hp, 100);
    boss->SetShape(Vesk::MakePtr<Qor::Circle>(20.0f));
    EXPECT_TRUE(boss->GetHitShape());
    run->Update();
    EXPECT_EQ(boss->hp, 95) << "the shot that passed through hits now";
}

// Starts from a new hash each time, so two results can differ through the boss alone.
uint64_t hashOf(const Qor::BossScene& boss) {
    Qor::StateHash hash;
    boss.AddToHash(hash);
    return hash.value;
}

// Two bosses standing and moving alike hash alike until their move tasks part.
TEST_F(BossSceneTest, HashTakesTheMoveTask) {
    TestBoss a(100, 10, 100, 50), b(100, 10, 100, 50);
    EXPECT_EQ(hashOf(a), hashOf(b));
    a.MoveTo(200, 50, 60);
    b.MoveTo(200, 50, 60);
    EXPECT_EQ(hashOf(a), hashOf(b));
    // Position and velocity stay equal and just the frames left differ, so the hash has to include
    // the task itself.
    static_cast<Qor::BossScene::PositionMove3*>(b.moveTask.task)->framesLeft = 59;
    EXPECT_NE(hashOf(a), hashOf(b));
    // A new MoveTo puts the frames back to 60, which leaves `invincible` as the one difference for
    // the last check.
    b.MoveTo(200, 50, 60);
    b.invincible = true;
    EXPECT_NE(hashOf(a), hashOf(b));
}

} // namespace
