// The play screen's contacts of one step: the barrier, then the player's body, graze, pick-up,
// player shots and bombs. The first shape of every test is the listed object's (or the boss's):
// the circle test is not symmetric.
#include "game/engine/GamePanel.h"

#include "game/app/data/SoundHelpers.h"
#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"
#include "game/engine/BossScene.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/Player.h"
#include "game/engine/Shot.h"

namespace Qor {

namespace {

constexpr int32_t kBarrierGauge = 1500;
// A graze's dream item pops this far from the ship.
constexpr float kGrazePop = 50.0f;
constexpr float kTwoPi = 6.28318548f;
constexpr int32_t kGrazeItem = 5;
constexpr int32_t kBarrierGrazeItem = 6;
constexpr int32_t kBombedShotItem = 7;
constexpr int32_t kMaxStock = 8;
constexpr int32_t kPointItem = 0;

// Whether the object's shape at its position touches shape at (x, y); an object without a shape
// (dead, or never given one) touches nothing.
template <class T>
bool touches(const T& object, const Vesk::Ptr<Shape, 0>& shape, float x, float y) {
    Vesk::Ptr<Shape, 0> own = object.GetHitShape();
    return own && TestHit(own, shape, object.x, object.y, x, y);
}

} // namespace

void GamePanel::raiseBarrier() {
    if (dreamGauge < kBarrierGauge || player->invincibleTimer > 0 || player->barrierOn) return;
    player->barrierOn = true;
    player->barrierScale = 1.0f;
    PlaySound(L"sound/barriar.wav");
}

// Hit decides by itself whether a contact counts.
void GamePanel::bodyPass() {
    const Vesk::Ptr<Shape, 0> body = player->GetHitShape();
    if (!body) return;
    const float px = player->x;
    const float py = player->y;
    for (Enemy* enemy : enemies)
        if (touches(*enemy, body, px, py)) player->Hit();
    for (Shot* shot : enemyShots) {
        if (!touches(*shot, body, px, py)) continue;
        player->Hit();
        if (!shot->uncancellable) shot->Erase();
    }
    if (boss && touches(*boss, body, px, py)) player->Hit();
}

void GamePanel::grazePass() {
    const Vesk::Ptr<Shape, 0> circle = player->GetGrazeShape();
    if (!circle) return;
    const float px = player->x;
    const float py = player->y;
    bool grazed = false;
    for (Shot* shot : enemyShots) {
        if (shot->grazed || !touches(*shot, circle, px, py)) continue;
        AddScore(100);
        ++grazeCount;
        shot->grazed = true;
        grazed = true;
        Angle heading;
        if (shot->regraze) {
            const float u = NextUniform();
            heading = Angle::FromRadians(kTwoPi * u);
        } else {
            heading = Angle(shot->x - px, shot->y - py, false);
        }
        const float dx = kGrazePop * heading.GetCos();
        const float dy = kGrazePop * heading.GetSin();
        const int32_t kind = player->barrierOn ? kBarrierGrazeItem : kGrazeItem;
        AddItem(new Item(px, py, dx, dy, kind));
    }
    if (grazed) PlayDirectSound(L"sound/graze.wav", 0.96f);
}

void GamePanel::pickupPass() {
    const Vesk::Ptr<Shape, 0> circle = player->GetPickupShape();
    if (!circle) return;
    const float px = player->x;
    const float py = player->y;
    bool pointItemTaken = false;
    for (Item* item : items) {
        if (!touches(*item, circle, px, py)) continue;
        takeItem(item->kind, pointItemTaken);
        item->Erase();
    }
    if (pointItemTaken) PlayDirectSound(L"sound/item.wav", 0.92f);
}

void GamePanel::takeItem(int32_t kind, bool& pointItemTaken) {
    switch (kind) {
    case kPointItem:
        AddScore(pointItemValue);
        ++itemsCollected;
        pointItemTaken = true;
        break;
    case 1: // a bomb; the sound plays at the cap too
        if (player->bombs < kMaxStock) ++player->bombs;
        PlayDirectSound(L"sound/power10.wav", 1.0f);
        break;
    case 2: // a life
        if (player->lives < kMaxStock) ++player->lives;
        PlayDirectSound(L"sound/power11.wav", 1.0f);
        break;
    case 3:
        dreamGauge += 4;
        AddScore(10);
        break;
    case 4:
        dreamGauge += 2;
        AddScore(100);
        break;
    case 5:
        dreamGauge += 6;
        pointItemValue += 10;
        break;
    case 6:
        dreamGauge += 3;
        pointItemValue += 100;
        break;
    case 7:
        AddScore(200);
        break;
    case 8:
        AddScore(400);
        pointItemValue += 5;
        break;
    default:
        break;
    }
}

// The boss first; a shot that does not pierce is used up by its first hit.
void GamePanel::playerShotPass() {
    for (PShot* shot : playerShots) {
        const Vesk::Ptr<Shape, 0> shape = shot->GetHitShape();
        if (!shape) continue;
        const float sx = shot->x;
        const float sy = shot->y;
        if (boss && touches(*boss, shape, sx, sy)) {
            boss->Damage(shot->power);
            if (!shot->piercing) {
                shot->Erase();
                continue;
            }
        }
        for (Enemy* enemy : enemies) {
            if (!touches(*enemy, shape, sx, sy)) continue;
            enemy->Damage(shot->power);
            if (!shot->piercing) {
                shot->Erase();
                break;
            }
        }
    }
}

// Bombs are never used up; every cancellable shot they touch becomes an item.
void GamePanel::bombPass() {
    for (Bomb* bomb : bombs) {
        const Vesk::Ptr<Shape, 0> shape = bomb->GetHitShape();
        if (!shape) continue;
        const float bx = bomb->x;
        const float by = bomb->y;
        if (boss && touches(*boss, shape, bx, by)) boss->Damage(bomb->power);
        for (Enemy* enemy : enemies)
            if (touches(*enemy, shape, bx, by)) enemy->Damage(bomb->power);
        for (Shot* shot : enemyShots) {
            if (shot->uncancellable || !touches(*shot, shape, bx, by)) continue;
            AddItem(new Item(shot->x, shot->y, 0.0f, 0.0f, kBombedShotItem));
            shot->Erase();
        }
    }
}

} // namespace Qor
