#include "game/bosses/boss3/Boss3_4.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_5.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_4");
constexpr int32_t kWallKind = 162;
// Volleys between two moves.
constexpr int32_t kVolleysPerMove = 7;

} // namespace

Boss3_4::Boss3_4(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

// A boss standing exactly on the player's x when a move is due never moves again: the count
// runs on past it.
void Boss3_4::Run() noexcept {
    StandardPrologue(*this);
    for (int32_t c = 0;; ++c) {
        if (x != gamePanel->player->x && c == kVolleysPerMove) {
            approach();
            c = 0;
        }
        walls();
        Wait(GetDifficulty() == 2 ? 28 : 30);
    }
}

// Up to 10 pixels beside the player's x, 90 to 150 down the field, in 100 steps.
void Boss3_4::approach() {
    const float r1 = gamePanel->NextUniform();
    const float r2 = gamePanel->NextUniform();
    const float ty = 90.0f + 60.0f * r1;
    const float tx = gamePanel->player->x + 20.0f * r2 - 10.0f;
    MoveTo(tx, ty, 100);
}

// 2d + 5 bullets falling from the top or rising from the bottom, whichever half the player is
// in, then as many from the right or the left edge, at 1 to 2 pixels a step. Their places count
// from the screen's corner, not the field's.
void Boss3_4::walls() {
    using Boss3_4Classes::RandShot;
    const int32_t n = 2 * GetDifficulty() + 5;
    const bool fromTop = gamePanel->player->y < 299.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float r1 = gamePanel->NextUniform();
        const float r2 = gamePanel->NextUniform();
        gamePanel->AddEnemyShot(fromTop ? new RandShot(512.0f * r2, -10.0f, 0.0f, 1.0f + r1)
                                        : new RandShot(512.0f * r2, 597.0f, 0.0f, -1.0f - r1));
    }
    PlaySound(L"sound/shot01.wav");
    const bool fromRight = gamePanel->player->x >= 270.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float r1 = gamePanel->NextUniform();
        const float r2 = gamePanel->NextUniform();
        gamePanel->AddEnemyShot(fromRight ? new RandShot(536.0f, 576.0f * r2, -1.0f - r1, 0.0f)
                                          : new RandShot(4.0f, 576.0f * r2, 1.0f + r1, 0.0f));
    }
    PlaySound(L"sound/shot01.wav");
}

STGScene* Boss3_4::CreateNext() {
    return NextPhase<Boss3_5>();
}

namespace Boss3_4Classes {

namespace {

// Only the picture and the shape turn with it; the bullet flies by its velocity.
Angle axisHeading(float vx, float vy) {
    if (vx > 0.0f) return Angle(0.0f);
    if (vx < 0.0f) return Angle(180.0f);
    if (vy > 0.0f) return Angle(90.0f);
    return Angle(270.0f);
}

} // namespace

RandShot::RandShot(float x, float y, float vx, float vy)
    : SimpleShot(axisHeading(vx, vy), kWallKind, x, y) {
    this->vx = vx;
    this->vy = vy;
}

} // namespace Boss3_4Classes

} // namespace Qor
