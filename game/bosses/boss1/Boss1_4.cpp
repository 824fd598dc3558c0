/*
 * Uses an opening of its own instead of the standard prologue, travelling to the middle before it
 * can be hit. From then on it sprays in every step, until a burst, which waits inside the same
 * script, holds the spray up. Sprayed shots decide for themselves at age 100 whether to come to
 * rest.
 */
#include "game/bosses/boss1/Boss1_4.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_5.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_4");
constexpr int32_t kSprayKind = 147;
constexpr int32_t kRestingKind = 150;
constexpr int32_t kBurstKind = 36;

} // namespace

namespace Boss1_4Classes {

HalfStopShot::HalfStopShot(const Angle& heading, float speed, float x, float y)
    : SimpleShot(heading, kSprayKind, x, y) {
    SetSpeed(*this, speed);
}

void HalfStopShot::Update() {
    SimpleShot::Update();
    if (!alive || frame != 100) return;
    const float r = gamePanel->NextUniform();
    // Drawn once in a shot's life: about 6 in 10 fly on, the others are replaced by a bullet of
    // speed 0 on the spot.
    if (r < 0.6f) return;
    AddAngleShot(heading, 0.0f, kRestingKind, 0, x, y);
    Erase();
}

} // namespace Boss1_4Classes

Boss1_4::Boss1_4(float x, float y, ImagePtr sheet, ImagePtr sky)
    : Boss1Base(kRow, x, y, std::move(sheet), std::move(sky)) {}

void Boss1_4::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    ClearToItems(*this);
    Wait(58);
    MoveTo(270.0f, 299.0f, 80);
    Wait(80);
    // Invincible for the 2 + 58 + 80 = 140 steps before this.
    invincible = false;
    for (;;) {
        spray();
        Yield();
        // Every 110, 80 or 50 frames for difficulty 0 to 2. Multiples that pass during a burst
        // start nothing, as this is not tested until the burst returns.
        if (frame % (110 - 30 * GetDifficulty()) == 0) burst();
    }
}

// 1, 4 or 8 bullets, each from 20 pixels out along its own heading.
void Boss1_4::spray() {
    // The cast cuts 3.5 down to 3 before 1 is added, hence 4 for difficulty 1.
    const int32_t count = int32_t(3.5f * float(GetDifficulty())) + 1;
    for (int32_t j = 0; j < count; ++j) {
        const float r1 = gamePanel->NextUniform();
        const float r2 = gamePanel->NextUniform();
        Angle heading(360.0f * r1);
        const float speed = 0.2f + 3.2f * r2;
        const float startX = x + 20.0f * heading.GetCos();
        const float startY = y + 20.0f * heading.GetSin();
        gamePanel->AddEnemyShot(new Boss1_4Classes::HalfStopShot(heading, speed, startX, startY));
        PlaySound(L"sound/shot02.wav");
    }
}

// Aimed anew for every bullet, six steps apart; the spray waits meanwhile.
void Boss1_4::burst() {
    // 15, 20 or 25 bullets, so the longest burst takes 150 steps.
    for (int32_t i = 0; i < 5 * (GetDifficulty() + 3); ++i) {
        Angle aim = AimAtPlayer(*this);
        AddAngleShot(aim, 5.7f, kBurstKind, 0, x, y);
        PlaySound(L"sound/shot04.wav");
        Wait(6);
    }
}

STGScene* Boss1_4::CreateNext() {
    return NextPhase<Boss1_5>();
}

} // namespace Qor
