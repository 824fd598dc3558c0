#include "game/bosses/boss3/Boss3_3.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_4.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_3");
constexpr int32_t kSlowKind = 154;
constexpr int32_t kFastKind = 57;
constexpr int32_t kRingKind = 48;
constexpr int32_t kSlowCount[] = {16, 21, 33};
constexpr int32_t kFastCount[] = {0, 6, 6};
constexpr int32_t kRingCount[] = {12, 15, 20};
constexpr int32_t kVolleyWait[] = {85, 70, 55};

// The boss's x between 101.04 and 438.96 for a draw r.
float narrowRandomX(float r) {
    return (0.66f * r + 0.17f) * 512.0f + 14.0f;
}

} // namespace

Boss3_3::Boss3_3(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

void Boss3_3::Run() noexcept {
    ClearToItems(*this);
    Wait(2);
    GiveReward(*this, kRow.reward);
    ClearToItems(*this);
    Wait(58);
    invincible = false;
    gamePanel->ClearEnemyShots(false, false);
    bool toRandom = false;
    for (int32_t c = 0;;) {
        for (int32_t k = 0; k < 3; ++k)
            spread(float(k - 1) * 80.0f);
        ring();
        Wait(kVolleyWait[GetDifficulty()]);
        if (c == 1) {
            MoveAlternately(*this, toRandom, narrowRandomX);
            Wait(60);
            c = 0;
        } else {
            ++c;
        }
    }
}

// The slow bullets scattered 10 degrees either way at up to 3.4, 4.1 or 4.8 a step, then (NORMAL
// and HARD) six fast ones scattered 18 degrees at up to 5.7 or 6.3.
void Boss3_3::spread(float turn) {
    const float d = float(GetDifficulty());
    scatter({.count = kSlowCount[GetDifficulty()],
             .width = 20.0f,
             .speed = 3.2f + 0.7f * d,
             .least = 0.2f,
             .kind = kSlowKind},
            turn);
    scatter({.count = kFastCount[GetDifficulty()],
             .width = 36.0f,
             .speed = 4.8f + 0.6f * d,
             .least = 0.3f,
             .kind = kFastKind},
            turn);
    PlaySound(L"sound/shot02.wav");
}

// Each bullet aimed anew at the player turned by turn; two draws a bullet, its scatter then its
// speed.
void Boss3_3::scatter(const Scatter& s, float turn) {
    for (int32_t i = 0; i < s.count; ++i) {
        const float r1 = gamePanel->NextUniform();
        const float r2 = gamePanel->NextUniform();
        Angle aim = AimAtPlayer(*this);
        Angle offset(turn + s.width * r1 - 0.5f * s.width);
        Angle heading = aim + offset;
        AddAngleShot(heading, s.speed * r2 + s.least, s.kind, 0, x, y);
    }
}

void Boss3_3::ring() {
    const int32_t m = kRingCount[GetDifficulty()];
    for (int32_t j = 0; j < m; ++j) {
        Angle heading(360.0f * float(j) / float(m));
        AddAngleShot(heading, 1.1f, kRingKind, 0, x, y);
    }
}

STGScene* Boss3_3::CreateNext() {
    return NextPhase<Boss3_4>();
}

} // namespace Qor
