/*
 * Steers a shot by small changes of velocity and supplies the targeting helpers that the slow-mode
 * bomb also uses. Each update picks one goal, bends the velocity toward it and only then runs the
 * base update. A target is held as an EnemyInfo record, not as an enemy: a null owner marks an
 * enemy that is gone, so the pointer from TargetEnemy is fetched anew each step and not stored.
 */
#include "game/engine/HomingPShot.h"

#include <algorithm>
#include <cmath>

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/BossScene.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kPower = 3;
constexpr float kSpeed = 8.0f;
constexpr float kTurn = 0.4f;
// Young shots of a slow ship look from above the ship.
constexpr int32_t kYoungSteps = 10;
constexpr float kAboveShip = 100.0f;
constexpr float kLookAhead = 15.0f;

// The boss when it is there to be shot at.
const BossScene* openBoss(const GamePanel& game) {
    return game.boss && !game.boss->invincible ? game.boss : nullptr;
}

} // namespace

HomingPShot::HomingPShot(Angle& heading, Vesk::Ptr<Vesk::Game::Image> image,
                         Vesk::Ptr<Shape, 0> shape, float x, float y)
    : PShot(kPower, std::move(shape), x, y), image(std::move(image)), heading(heading) {
    vx = kSpeed * this->heading.GetCos();
    vy = kSpeed * this->heading.GetSin();
}

void HomingPShot::Update() {
    GamePanel& game = *gamePanel;
    const bool slow = game.player->IsSlow();
    Enemy* enemy = TargetEnemy(target);
    const BossScene* boss = openBoss(game);
    // Order of choice: the open boss for a slow ship, then the held or a newly found enemy, then
    // the open boss for any ship, then straight flight.
    if (boss && slow) {
        steerToward(boss->x, boss->y);
    } else {
        if (!enemy) {
            // Runs again each step until something is found, so the point of search changes at
            // count 10 for a slow ship's shot.
            FindTarget(frame < kYoungSteps && slow);
            enemy = TargetEnemy(target);
        }
        if (enemy)
            steerToward(enemy->x, enemy->y);
        else if (boss)
            steerToward(boss->x, boss->y);
        else
            coast();
    }
    PShot::Update();
}

void HomingPShot::FindTarget(bool fromShip) {
    const Player& ship = *gamePanel->player;
    // At full speed 15 steps are 120 pixels, so a shot flying straight up searches around a point
    // 120 pixels above itself.
    const float rx = fromShip ? ship.x : x + kLookAhead * vx;
    const float ry = fromShip ? ship.y - kAboveShip : y + kLookAhead * vy;
    Vesk::Ptr<EnemyInfo, 0> nearest = NearestEnemy(*gamePanel, rx, ry, true);
    if (nearest) target = nearest;
}

// A change of velocity of at most 0.4 toward speed 8 along the direction to the point.
void HomingPShot::steerToward(float px, float py) {
    Angle direction(px - x, py - y, false);
    AddTurn(vx, vy, kSpeed * direction.GetCos() - vx, kSpeed * direction.GetSin() - vy);
    // The heading follows the velocity reached, not the direction wanted, so the picture turns
    // gradually and coast pushes along the actual path.
    heading = Angle(vx, vy, false);
}

// Straight on, speeding up to 8.
void HomingPShot::coast() {
    const float speed = std::sqrt(vx * vx + vy * vy);
    if (speed >= kSpeed) return;
    // From speed 7.5 the pushes are 0.4 and then 0.1, so the speed ends at 8 without passing it.
    const float push = std::min(kSpeed - speed, kTurn);
    vx += push * heading.GetCos();
    vy += push * heading.GetSin();
}

void HomingPShot::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    graphics->SetAlpha(128);
    // The pair is the cosine and sine of the heading plus 90 degrees: a shot flying straight up
    // gives (1, 0), the picture unturned.
    image->DrawTransformed(graphics->GetAccepter(), x, y, -heading.GetSin(), heading.GetCos(),
                           false);
    graphics->SetAlpha(255);
}

void HomingPShot::AddToHash(StateHash& hash) const {
    PShot::AddToHash(hash);
    AddTargetToHash(hash, target);
    hash.AddAngle("heading", heading);
}

Vesk::Ptr<EnemyInfo, 0> NearestEnemy(GamePanel& game, float x, float y, bool hittableOnly) {
    const GamePanel::EnemyInfoArray infos = game.GetEnemyInfos();
    // Points into infos, so the record must be copied out before that array goes away; the return
    // does this.
    const Vesk::Ptr<EnemyInfo, 0>* best = nullptr;
    float bestDistance = 0.0f;
    for (const Vesk::Ptr<EnemyInfo, 0>& info : infos) {
        const Enemy* enemy = info ? info->owner : nullptr;
        if (!enemy) continue;
        if (hittableOnly && (enemy->invincible || !enemy->GetHitShape())) continue;
        const float dx = enemy->x - x;
        const float dy = enemy->y - y;
        // Squared distances order enemies just as real ones do, so no root is needed.
        const float distance = dx * dx + dy * dy;
        if (best && !(distance < bestDistance)) continue;
        best = &info;
        bestDistance = distance;
    }
    return best ? *best : Vesk::Ptr<EnemyInfo, 0>();
}

// With velocity (8, 0) and (0, 8) wanted, the change (-8, 8) is about 11.3 long and is cut to
// (-0.28, 0.28). The speed drops to about 7.7, so sharp turns slow the mover for a while.
void AddTurn(float& vx, float& vy, float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > kTurn) {
        const float scale = kTurn / length;
        dx *= scale;
        dy *= scale;
    }
    vx += dx;
    vy += dy;
}

Enemy* TargetEnemy(Vesk::Ptr<EnemyInfo, 0>& target) {
    if (target && !target->owner) target.Reset();
    return target ? target->owner : nullptr;
}

void AddTargetToHash(StateHash& hash, const Vesk::Ptr<EnemyInfo, 0>& target) {
    const Enemy* enemy = target ? target->owner : nullptr;
    // 0 is no target, 1 a record whose enemy is gone, 2 a living enemy. The stale record is
    // reported, not dropped, because hashing must leave the state as it is.
    hash.Add("target", target ? (enemy ? 2 : 1) : 0);
    if (!enemy) return;
    hash.Add("target x", enemy->x);
    hash.Add("target y", enemy->y);
}

} // namespace Qor
