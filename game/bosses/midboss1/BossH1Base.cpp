/*
 * Draws the eye from two cells of one sheet, the pupil after the white so that it lies on top; 32
 * is half a cell, which centres the white on the boss.
 */
#include "game/bosses/midboss1/BossH1Base.h"

#include "framework/game/graphics/Graphics2D.h"

namespace Qor {

BossH1Base::BossH1Base(const PhaseRow& row) : Stage1BossBase(row, L"img/眼2.png") {}

void BossH1Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    if (!sheet) return;
    Angle aim = AimAtPlayer(*this);
    const float c = aim.GetCos();
    const float s = aim.GetSin();
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    sheet->DrawPart(accepter, 0, 0, kCell, kCell, x - 32.0f, y - 32.0f, false);
    sheet->DrawPart(accepter, 0, kPupilY, kCell, kCell, x + kLook * c - 32.0f,
                    y + kLook * s - 32.0f, false);
}

} // namespace Qor
