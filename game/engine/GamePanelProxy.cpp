/*
 * Passes what scripts and play-field objects spawn on to the play screen they took at
 * construction. An enemy shot goes either straight among the enemy shots or, wrapped in a
 * DelayEffect, among the effects first. Item bursts draw their random numbers from the play
 * screen, and the aiming functions read the player's position from it.
 */
#include "game/engine/GamePanelProxy.h"

#include "game/engine/DelayEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/SimpleShot.h"
#include "game/engine/Sprite.h"

namespace Qor {

namespace {

constexpr int32_t kXYShotKind = 169;
// The delayed XY shot: thrown up from a fixed height, falling back under gravity.
constexpr int32_t kThrownShotKind = 20;
constexpr float kThrownShotY = 120.0f;
constexpr float kThrownShotVy = -4.0f;
constexpr float kThrownShotAy = 0.1f;
constexpr int32_t kThrownShotDelay = 20;

} // namespace

// Must be set before an object is built: the constructor copies it, and the helpers below use that
// copy without a null check. GamePanel::step sets it again at the start of each step.
GamePanel* currentGamePanel = nullptr;

GamePanelProxy::~GamePanelProxy() = default;

int32_t GamePanelProxy::GetDifficulty() const {
    return gamePanel->difficulty;
}

void GamePanelProxy::AddEnemy(Enemy* enemy) {
    gamePanel->AddEnemy(enemy);
}

void GamePanelProxy::AddEffect(Effect* effect) {
    gamePanel->AddEffect(effect);
}

void GamePanelProxy::AddAngleShot(Angle& dir, float speed, int32_t bulletKind, int32_t delay,
                                  float x, float y) {
    AngleShot* shot = new AngleShot(dir, speed, bulletKind, x, y);
    if (delay == 0)
        gamePanel->AddEnemyShot(shot);
    else
        gamePanel->AddEffect(new DelayEffect(bulletKind, shot, delay));
}

// Unlike in AddAngleShot, 0 frames still goes through the effect.
void GamePanelProxy::AddDelayedShot(SimpleShot* shot, int32_t frames) {
    gamePanel->AddEffect(new DelayEffect(shot->bulletKind, shot, frames));
}

void GamePanelProxy::AddXYShot(float x, float y, float vx, float vy) {
    gamePanel->AddEnemyShot(new XYShot(x, y, vx, vy, 0.0f, 0.0f, 0.0f, 0.0f, kXYShotKind));
}

void GamePanelProxy::AddDelayedXYShot(float x, float vx, float limitVx, float limitVy) {
    XYShot* shot = new XYShot(x, kThrownShotY, vx, kThrownShotVy, 0.0f, kThrownShotAy, limitVx,
                              limitVy, kThrownShotKind);
    gamePanel->AddEffect(new DelayEffect(kThrownShotKind, shot, kThrownShotDelay));
}

void GamePanelProxy::DropItems(int32_t count, float x, float y) {
    if (count <= 0) return;
    // One item gets no scatter, 2 to 4 items share 28, and from 5 on it is 7 for each item: 10
    // items give 70, reduced to 56.
    const float spread = count == 1 ? 0.0f : count <= 4 ? 28.0f : 7.0f * float(count);
    const float reduced = 0.8f * spread;
    for (int32_t i = 0; i < count; ++i) {
        // Each item draws two numbers, the vertical one first, even when the spread is 0. Another
        // order or count would change what later draws return.
        const float u1 = gamePanel->NextUniform();
        const float dy = (u1 - 0.7f) * reduced - 60.0f;
        const float u2 = gamePanel->NextUniform();
        const float dx = (u2 - 0.5f) * reduced;
        gamePanel->AddItem(new Item(x, y, dx, dy, 0));
    }
}

Angle AimAtPlayer(const GamePanelProxy& of, float x, float y) {
    const Player* player = of.gamePanel->player;
    const float px = player ? player->x : 0.0f;
    const float py = player ? player->y : 0.0f;
    return Angle(px - x, py - y, false);
}

// A sprite is itself a GamePanelProxy, so it supplies both the play screen and the position.
Angle AimAtPlayer(const Sprite& from) {
    return AimAtPlayer(from, from.x, from.y);
}

} // namespace Qor
