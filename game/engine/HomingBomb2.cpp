/*
 * Moves one orb around a travelling centre and then throws it outward. Each orb runs its own copy
 * of the centre, so orbs stay in formation only while they start from the same point and find the
 * same targets. Until the centre stops, vx and vy hold the centre's velocity; from the burst on
 * they hold the orb's own. A step therefore moves the centre first, then runs the base update,
 * then places the orb by the new count.
 */
#include "game/engine/HomingBomb2.h"

#include <algorithm>
#include <cmath>

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/BossScene.h"
#include "game/engine/GamePanel.h"
#include "game/engine/HomingPShot.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kPower = 2;
constexpr float kOrbRadius = 45.0f;
constexpr float kLookAhead = 15.0f;
// By the step count before its increment: the centre slows from 90 and stops at 120.
constexpr int32_t kSlowFrom = 90;
constexpr int32_t kStopAt = 120;
// By the count after it: the orbs close in from 100, burst at 140 and go at 240.
constexpr int32_t kGrowUntil = 20;
constexpr int32_t kCloseFrom = 100;
constexpr int32_t kBurstAt = 140;
constexpr int32_t kLife = 240;

} // namespace

// With the ship at y = 500 the first aim point is (270, 174); it holds until an enemy or the boss
// replaces it.
HomingBomb2::HomingBomb2(Angle& orbitAngle, Vesk::Ptr<Vesk::Game::Image> image)
    : Bomb(Vesk::MakePtr<Circle>(kOrbRadius), 0.0f, 0.0f), image(std::move(image)),
      orbitAngle(orbitAngle), centreX(gamePanel->player->x), centreY(gamePanel->player->y),
      targetX(270.0f), targetY((gamePanel->player->y + 22.0f) * (1.0f / 3.0f)) {
    power = kPower;
}

void HomingBomb2::Update() {
    const int32_t t = frame;
    // Falls evenly from about 4.83 at count 91 to about 0.17 at count 119.
    if (t > kSlowFrom && t < kStopAt) centreSpeed = float(kStopAt - t) * 5.0f * (1.0f / 30.0f);
    if (t < kStopAt) homeCentre();
    if (t == kStopAt) {
        vx = 0.0f;
        vy = 0.0f;
    }
    Sprite::Update();
    circleCentre(frame);
}

// The velocity is the centre's until it stops: it turns at most 0.4 a step toward the target
// point, slowing near it. On the point itself it keeps its velocity.
void HomingBomb2::homeCentre() {
    GamePanel& game = *gamePanel;
    const Enemy* enemy = TargetEnemy(target);
    // The boss takes over the aim point but not target, so a living enemy is followed again once
    // the ship leaves slow mode.
    if (game.boss && !game.boss->invincible && game.player->IsSlow()) {
        targetX = game.boss->x;
        targetY = game.boss->y;
    } else {
        // A living target is kept even when another enemy comes nearer. With none found, the last
        // aim point stays in force.
        if (!enemy) {
            FindTarget();
            enemy = TargetEnemy(target);
        }
        if (enemy) {
            targetX = enemy->x;
            targetY = enemy->y;
        }
    }
    const float dx = targetX - centreX;
    const float dy = targetY - centreY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance != 0.0f) {
        float s = centreSpeed;
        // The limit joins the full speed without a jump: 50 pixels away it gives 3.5 + 1.5 = 5, 10
        // pixels away 2.2.
        if (distance < 50.0f) s = std::min(centreSpeed, distance * 3.5f * 0.02f + 1.5f);
        AddTurn(vx, vy, dx / distance * s - vx, dy / distance * s - vy);
    }
    centreX += vx;
    centreY += vy;
}

// The radius grows from 63 at count 1 to 120 at count 20, holds, then shrinks by 3 a step from 117
// at count 101 to 3 at count 139. At 4 degrees a step a full circle takes 90 steps.
void HomingBomb2::circleCentre(int32_t t) {
    if (t <= kGrowUntil)
        orbitRadius = float(60 * t) * 0.05f + 60.0f;
    else if (t > kCloseFrom && t <= kBurstAt)
        orbitRadius = float(kBurstAt - t) * 120.0f * 0.025f;
    if (t < kBurstAt) {
        Angle turn(4.0f);
        orbitAngle += turn;
        x = centreX + orbitRadius * orbitAngle.GetCos();
        y = centreY + orbitRadius * orbitAngle.GetSin();
    } else if (t == kBurstAt) {
        // The orb was last placed 3 pixels from the centre, so the half turn sends it across the
        // centre and out on the far side. Its speed starts at 6 and reaches about 11 by count 240.
        Angle half(180.0f);
        orbitAngle += half;
        vx = 6.0f * orbitAngle.GetCos();
        vy = 6.0f * orbitAngle.GetSin();
    } else {
        vx += 0.05f * orbitAngle.GetCos();
        vy += 0.05f * orbitAngle.GetSin();
    }
    if (t == kLife) Erase();
    // Three steps in a row add up to 4, against 6 at the constant power before.
    if (t > kCloseFrom) power = t % 3 == 0 ? 2 : 1;
}

void HomingBomb2::FindTarget() {
    Vesk::Ptr<EnemyInfo, 0> nearest =
        NearestEnemy(*gamePanel, centreX + kLookAhead * vx, centreY + kLookAhead * vy, false);
    if (nearest) target = nearest;
}

void HomingBomb2::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    graphics->DrawCentered(image, x, y);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void HomingBomb2::AddToHash(StateHash& hash) const {
    Bomb::AddToHash(hash);
    hash.AddAngle("orbitAngle", orbitAngle);
    hash.Add("orbitRadius", orbitRadius);
    hash.Add("centreX", centreX);
    hash.Add("centreY", centreY);
    hash.Add("centreSpeed", centreSpeed);
    AddTargetToHash(hash, target);
    hash.Add("targetX", targetX);
    hash.Add("targetY", targetY);
}

} // namespace Qor
