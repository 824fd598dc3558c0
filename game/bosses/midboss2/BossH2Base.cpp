#include "game/bosses/midboss2/BossH2Base.h"

#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace {

constexpr float kRadius = 40.0f;
constexpr int32_t kCellWidth = 32;
constexpr int32_t kStandingCell = 0;
constexpr int32_t kRightCell = 32;
constexpr int32_t kLeftCell = 64;
// Slower than this the pumpkin counts as standing.
constexpr float kStill = 0.001f;

} // namespace

BossH2Base::BossH2Base(int32_t hp, float x, float y, ImagePtr pumpkin, ImagePtr backdrop)
    : BossScene(hp, Vesk::MakePtr<Circle>(kRadius), x, y), backdrop(std::move(backdrop)),
      pumpkin(std::move(pumpkin)) {
    invincible = true;
    MoveTo(270.0f, 100.0f, 60);
}

void BossH2Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    const int32_t cell = vx < -kStill ? kLeftCell : vx > kStill ? kRightCell : kStandingCell;
    DrawCentredCell(graphics, pumpkin, cell, 0, kCellWidth, x, y);
}

Angle AimAtPlayer(const GamePanel& game, float x, float y) {
    return Angle(game.player->x - x, game.player->y - y, false);
}

void BossH2Base::RandomMove() {
    const float u1 = gamePanel->NextUniform();
    const float u2 = gamePanel->NextUniform();
    const float ty = 100.0f + 40.0f * u1;
    const float tx = x > 270.0f ? x - (1.0f + u2) * 60.0f : x + (1.0f + u2) * 60.0f;
    MoveTo(tx, ty, 60);
    Wait(60);
}

} // namespace Qor
