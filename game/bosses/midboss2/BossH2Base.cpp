/*
 * Shared ground for the pumpkin's phases: both constructors end in EnterPhase, and the script
 * helpers are meant to be called from a phase's Run. The first constructor loads the images, the
 * second takes them from the phase before and reads no file.
 */
#include "game/bosses/midboss2/BossH2Base.h"

#include "framework/game/image/FileImage.h"
#include "game/engine/GamePanel.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DrawStage2Background.h"

namespace Qor {

BossH2Base::BossH2Base(const PhaseRow& row)
    : BossScene(row.hp, PhaseShape(row), row.start->x, row.start->y) {
    pumpkin = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/カボチャ.png");
    backdrop = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png");
    EnterPhase(*this, row);
}

BossH2Base::BossH2Base(const PhaseRow& row, float x, float y, ImagePtr pumpkin, ImagePtr backdrop)
    : BossScene(row.hp, PhaseShape(row), x, y), backdrop(std::move(backdrop)),
      pumpkin(std::move(pumpkin)) {
    EnterPhase(*this, row);
}

void BossH2Base::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, backdrop, gamePanel->frame);
}

void BossH2Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    DrawCellByVelocity(graphics, pumpkin, *this);
}

void BossH2Base::OpenAndStop() {
    StandardPrologue(*this);
    // Cleared after the prologue, so whatever velocity the opening left does not carry into the
    // firing loop.
    vx = 0.0f;
    vy = 0.0f;
}

void BossH2Base::RandomMove() {
    // The wait holds the script for 60 steps, so the next volley cannot start sooner.
    MoveRandomly(*this);
    Wait(60);
}

} // namespace Qor
