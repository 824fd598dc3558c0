/*
 * Alternates a stack of slow to fast rings with one aimed carrier shot, 60 steps after each. The
 * carrier is an Explode, which flies by itself and at a set age is replaced by a spray of random
 * shots. Its age limit is chosen by the boss at firing time, so the player's later moves do not
 * alter it.
 */
#include "game/bosses/midboss1/BossH1_2.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss1/BossH1_3.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("BossH1_2");
constexpr int32_t kRingCount[] = {6, 7, 8};
constexpr int32_t kSprayCount[] = {28, 36, 45};
// A player at or below this line gets the late burst.
constexpr float kLowLine = 299.0f;

// n rings of 20 along the same headings, one speed each.
void rings(BossScene& boss) {
    const float u = boss.gamePanel->NextUniform();
    const float r = 60.0f * u;
    const int32_t n = kRingCount[boss.GetDifficulty()];
    for (int32_t i = 0; i < n; ++i) {
        // From 0.6 up to 2.6 with six rings and 3.4 with eight. The random turn is drawn before
        // the loop, so the rings line up in 20 spokes.
        const float speed = 0.6f + 0.4f * float(i);
        for (int32_t k = 0; k < 20; ++k) {
            Angle heading(18.0f * float(k) + r);
            boss.AddAngleShot(heading, speed, 35, 12, boss.x, boss.y);
            PlaySound(L"sound/shot01.wav");
        }
    }
}

void explode(BossScene& boss) {
    // Screen y grows downwards, so a player low on the field gets mode 1, which bursts at age 110
    // instead of 56.
    const int32_t burstMode = boss.gamePanel->player->y >= kLowLine ? 1 : 0;
    boss.gamePanel->AddEnemyShot(
        new BossH1_2Classes::Explode(AimAtPlayer(boss), boss.x, boss.y, burstMode));
    PlaySound(L"sound/shot03.wav");
}

} // namespace

BossH1_2::BossH1_2(float x, float y, ImagePtr eye, ImagePtr sky)
    : BossH1Base(kRow, x, y, std::move(eye), std::move(sky)) {}

void BossH1_2::Run() noexcept {
    StandardPrologue(*this);
    for (;;) {
        rings(*this);
        Wait(60);
        explode(*this);
        Wait(60);
    }
}

STGScene* BossH1_2::CreateNext() {
    return NextPhase<BossH1_3>();
}

namespace BossH1_2Classes {

Explode::Explode(Angle heading, float x, float y, int32_t burstMode)
    : SimpleShot(heading, 61, x, y), burstMode(burstMode) {
    vx = 2.7f * heading.GetCos();
    vy = 2.7f * heading.GetSin();
}

void Explode::Update() {
    Shot::Update();
    if (!alive || frame != (burstMode == 1 ? 110 : 56)) return;
    const int32_t m = kSprayCount[GetDifficulty()];
    for (int32_t i = 0; i < m; ++i) {
        // Two draws a shot, heading first and speed second. Separate statements fix that order,
        // which C++ would leave open between arguments of one call. Speeds run from 1.0 to 3.4.
        const float u1 = gamePanel->NextUniform();
        Angle heading(360.0f * u1);
        const float u2 = gamePanel->NextUniform();
        AddAngleShot(heading, 1.0f + 2.4f * u2, 16, 30, x, y);
        PlaySound(L"sound/shot16.wav");
    }
    Erase();
}

void Explode::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    // Two carriers alike in all else still burst at different ages, so the mode belongs in the
    // hash.
    hash.Add("burst mode", burstMode);
}

} // namespace BossH1_2Classes

} // namespace Qor
