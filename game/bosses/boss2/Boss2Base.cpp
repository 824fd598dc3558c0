/*
 * Gives the phases their pictures, their opening and two kinds of ring. Construction loads the
 * record before the row's steps run, and the drawing methods then read that record. RandomRing
 * draws its heading and plays its sound itself, while ring leaves both to the caller.
 */
#include "game/bosses/boss2/Boss2Base.h"

#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/SimpleShot.h"
#include "game/stages/DrawStage2Background.h"

namespace Qor {

namespace {

constexpr float kRingSpeed = 2.5f;
constexpr int32_t kRingDelay = 15;
constexpr float kMuzzle = 15.0f;

} // namespace

void RandomRing(GamePanelProxy& owner, int32_t m, float speed, int32_t kind, float x, float y) {
    // One draw a ring whatever m is, so the count does not shift later draws.
    const float r = owner.gamePanel->NextUniform();
    const float base = 360.0f * r;
    for (int32_t j = 0; j < m; ++j) {
        Angle heading(base + float(j) * 360.0f / float(m));
        owner.AddAngleShot(heading, speed, kind, 0, x, y);
    }
    PlaySound(L"sound/shot02.wav");
}

Boss2Base::Boss2Base(const PhaseRow& row) : Boss2Base(row, row.start->x, row.start->y) {}

Boss2Base::Boss2Base(const PhaseRow& row, float x, float y)
    : BossScene(row.hp, PhaseShape(row), x, y), record(Boss2Data::Create()) {
    EnterPhase(*this, row);
}

void Boss2Base::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, record ? record->background : nullptr, gamePanel->frame);
}

void Boss2Base::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    if (!record) return;
    DrawCellByVelocity(graphics, record->sheet, *this);
}

void Boss2Base::openAndStop() {
    StandardPrologue(*this);
    stop();
}

void Boss2Base::ring(Angle e, int32_t n, int32_t bulletKind) {
    // n must be above 0, since the step divides by it; 10 gives 36 degrees.
    Angle step(360.0f / float(n));
    for (int32_t i = 0; i < n; ++i) {
        const float sx = x + kMuzzle * e.GetCos();
        const float sy = y + kMuzzle * e.GetSin();
        AddAngleShot(e, kRingSpeed, bulletKind, kRingDelay, sx, sy);
        // e is this call's own copy, so turning it leaves the caller's heading alone.
        e += step;
    }
}

} // namespace Qor
