/*
 * Fires a ring of DivShot every 5 steps without end and leaves the rest of the pattern to the
 * bullets. Each DivShot adds one DivShot2 at a set age, and that one adds a partial ring of plain
 * shots at its own. Both ages are counted in the shot's own frame, so the boss keeps no record of
 * shots in flight.
 */
#include "game/bosses/boss3/Boss3_6.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_7.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_6");

} // namespace

Boss3_6::Boss3_6(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

void Boss3_6::Run() noexcept {
    StandardPrologue(*this);
    const float r = gamePanel->NextUniform();
    float turn = 90.0f * r;
    for (;;) {
        ring(turn);
        Wait(5);
        turn += 5.1f;
    }
}

// d + 5 bullets over d + 4 directions: the last flies where the first does.
void Boss3_6::ring(float turn) {
    const int32_t d = GetDifficulty();
    for (int32_t k = 0; k <= d + 4; ++k) {
        const Angle heading(float(k * 360) / float(d + 4) + turn);
        gamePanel->AddEnemyShot(new Boss3_6Classes::DivShot(heading, x, y));
        PlaySound(L"sound/shot02.wav");
    }
}

STGScene* Boss3_6::CreateNext() {
    return NextPhase<Boss3_7>();
}

namespace Boss3_6Classes {

namespace {

constexpr float kSpeed = 2.5f;
constexpr int32_t kSplitAge = 110;
constexpr int32_t kBurstAge = 50;

} // namespace

DivShot::DivShot(const Angle& heading, float x, float y) : SimpleShot(heading, 74, x, y) {
    SetVelocity(*this, this->heading, kSpeed);
}

void DivShot::Update() {
    Shot::Update();
    if (!alive || frame != kSplitAge) return;
    Angle back(210.0f);
    // The parent is not erased and flies on; the test for one exact age keeps it from splitting
    // again.
    gamePanel->AddEnemyShot(new DivShot2(heading + back, x, y));
}

DivShot2::DivShot2(const Angle& heading, float x, float y) : SimpleShot(heading, 68, x, y) {
    SetVelocity(*this, this->heading, kSpeed);
}

void DivShot2::Update() {
    Shot::Update();
    if (!alive || frame != kBurstAge) return;
    const int32_t d = GetDifficulty();
    for (int32_t k = 0; k <= d + 2; ++k) {
        // With d = 0 the shots leave at 0, 90 and 180 degrees plus the turn, and 270 stays open.
        // The turn comes from the shared counter, so bursts of the same step have their gaps on
        // the same side.
        Angle heading(float(k * 360) / float(d + 4) + 1.5f * float(gamePanel->frame));
        AddAngleShot(heading, 1.5f, 75, 10, x, y);
    }
}

} // namespace Boss3_6Classes

} // namespace Qor
