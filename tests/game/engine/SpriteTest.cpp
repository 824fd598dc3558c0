// The play-field bases: the kill protocol, the off-field box and the regraze.
#include <gtest/gtest.h>

#include "PlayTestSupport.h"

namespace {

using namespace PlayTesting;

class SpriteTest : public RunTest {};

// Erase may be called again on a dead object, for instance when two causes kill it in one step;
// the second call must not run OnErase again.
TEST_F(SpriteTest, EraseRunsOnEraseOnceAndClearsAlive) {
    auto* effect = new TestEffect("effect", 0);
    run->AddEffect(effect);
    EXPECT_EQ(effect->gamePanel, run.Get());
    effect->Erase();
    effect->Erase();
    EXPECT_EQ(effect->erases, 1);
    EXPECT_FALSE(effect->alive);

    auto* shot = new TestShot("shot", 0, 0);
    run->AddEnemyShot(shot);
    EXPECT_TRUE(shot->GetHitShape());
    shot->Erase();
    // The getter answers with an empty handle once the object is dead, while the field keeps its
    // shape. Collision code must therefore ask the getter.
    EXPECT_FALSE(shot->GetHitShape()) << "a dead object does not collide";
    EXPECT_TRUE(shot->hitShape);
}

TEST_F(SpriteTest, OffFieldBoxKillsShotsAndOnlyFlaggedEnemies) {
    enum Kind { kShot, kPlayerShot, kEnemy, kFlaggedEnemy };
    // The cases pin a box from -50 to 590 across and from -53 to 651 down, with the edges still
    // inside. Each sprite starts one unit within an edge: 589 + 1 = 590 survives, 589 + 1.5 =
    // 590.5 does not.
    struct Case {
        const char* name;
        Kind kind;
        float x, y, vx, vy;
        bool erased;
    } cases[] = {
        {"shot at x 590", kShot, 589, 300, 1, 0, false},
        {"shot at x 590.5", kShot, 589, 300, 1.5f, 0, true},
        {"shot at x -50", kShot, -49, 300, -1, 0, false},
        {"shot at x -50.5", kShot, -49, 300, -1.5f, 0, true},
        {"shot at y -53", kShot, 300, -52, 0, -1, false},
        {"shot at y -53.5", kShot, 300, -52, 0, -1.5f, true},
        {"shot at y 651", kShot, 300, 650, 0, 1, false},
        {"shot at y 651.5", kShot, 300, 650, 0, 1.5f, true},
        {"player shot at x 590", kPlayerShot, 589, 300, 1, 0, false},
        {"player shot at y -53.5", kPlayerShot, 300, -52, 0, -1.5f, true},
        {"enemy at x 590.5", kEnemy, 589, 300, 1.5f, 0, false},
        {"flagged enemy at x 590", kFlaggedEnemy, 589, 300, 1, 0, false},
        {"flagged enemy at x 590.5", kFlaggedEnemy, 589, 300, 1.5f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qor::Sprite* sprite = nullptr;
        if (c.kind == kShot) {
            auto* shot = new TestShot("shot", c.x, c.y);
            run->AddEnemyShot(shot);
            sprite = shot;
        } else if (c.kind == kPlayerShot) {
            auto* shot = new TestPShot("player shot", c.x, c.y);
            run->AddPlayerShot(shot);
            sprite = shot;
        } else {
            auto* enemy = new TestEnemy("enemy", 10, c.x, c.y);
            // Enemies may leave the field and come back unless this flag is set, so the same move
            // kills one enemy and spares the other.
            enemy->offFieldRemoval = c.kind == kFlaggedEnemy;
            run->AddEnemy(enemy);
            sprite = enemy;
        }
        sprite->vx = c.vx;
        sprite->vy = c.vy;
        // Updates the sprite directly and not through the run, so that the erased object can still
        // be read below.
        sprite->Update();
        EXPECT_EQ(sprite->frame, 1);
        EXPECT_EQ(sprite->x, c.x + c.vx);
        EXPECT_EQ(sprite->y, c.y + c.vy);
        EXPECT_EQ(!sprite->alive, c.erased);
    }
}

TEST_F(SpriteTest, RegrazeClearsGrazedEveryEighthStep) {
    auto* regraze = new TestShot("regraze", 100, 100);
    regraze->regraze = true;
    auto* plain = new TestShot("plain", 100, 100);
    run->AddEnemyShot(regraze);
    run->AddEnemyShot(plain);
    regraze->grazed = plain->grazed = true;
    for (int step = 1; step <= 16; ++step) {
        regraze->Update();
        plain->Update();
        // The step counter decides, not the time since the last graze: the flag falls at multiples
        // of 8.
        const bool cleared = step == 8 || step == 16;
        EXPECT_EQ(regraze->grazed, !cleared) << "step " << step;
        EXPECT_TRUE(plain->grazed) << "step " << step;
        // Set again after every step, or the flag would stay down from step 8 and the clearing at
        // 16 would prove nothing.
        regraze->grazed = true;
    }
}

TEST_F(SpriteTest, PlayerShapesFollowItsTimers) {
    Qor::Player& player = *run->player;
    EXPECT_EQ(player.x, 270.0f);
    EXPECT_EQ(player.y, 400.0f);
    EXPECT_EQ(static_cast<Qor::Circle*>(player.GetHitShape().Get())->radius, 1.0f);
    EXPECT_EQ(static_cast<Qor::Circle*>(player.GetGrazeShape().Get())->radius, 20.0f);
    // Pickup has no circle of its own but uses the graze circle, so resizing that one changes the
    // reach for items too.
    EXPECT_EQ(player.GetPickupShape().Get(), player.grazeShape.Get());
    EXPECT_EQ(player.barrierScale, 0.0f);

    // The two timers switch off different shapes: invincibility stops grazing but not collecting,
    // and the death timer does the reverse. The first is put back to 0 before the second is set,
    // so each is seen alone.
    player.invincibleTimer = 1;
    EXPECT_FALSE(player.GetGrazeShape());
    EXPECT_TRUE(player.GetPickupShape());
    player.invincibleTimer = 0;
    player.deathTimer = 1;
    EXPECT_TRUE(player.GetGrazeShape());
    EXPECT_FALSE(player.GetPickupShape());
}

} // namespace
