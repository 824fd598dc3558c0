#include "game/bosses/boss3/Boss3_7.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_8.h"
#include "game/bosses/boss3/RewardPrologue.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_7");
// Passes of 2 steps in a cycle, and the passes of the ring and the fans.
constexpr int32_t kCyclePasses = 70;
constexpr int32_t kRingPass = 7;
constexpr int32_t kFanPass = 8;

} // namespace

Boss3_7::Boss3_7(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

void Boss3_7::Run() noexcept {
    RewardPrologue(*this, kRow.reward);
    bool toRandom = false;
    for (int32_t c = 0;;) {
        if (c == kRingPass)
            ring();
        else if (c == kFanPass)
            fans();
        if (++c == kCyclePasses) {
            c = 0;
            MoveAlternately(*this, toRandom);
        }
        Wait(2);
    }
}

// 3d + 15 mine layers drawn at 0 degrees, flying out at 1 a step.
void Boss3_7::ring() {
    const int32_t n = 3 * GetDifficulty() + 15;
    for (int32_t k = 0; k < n; ++k) {
        const Angle travel(float(360 * k) / float(n));
        gamePanel->AddEnemyShot(new Boss3_7Classes::DivShot(travel, x, y));
    }
    PlaySound(L"sound/shot03.wav");
}

// Six groups 60 degrees apart from 15 degrees beside the player's direction, each of d + 5
// pairs opening 2 degrees a pair on either side and slowing by 0.1; each pair aims anew and
// the two shots of its first pair coincide.
void Boss3_7::fans() {
    const int32_t n = GetDifficulty() + 5;
    for (int32_t m = 0; m < 6; ++m) {
        for (int32_t i = 0; i < n; ++i) {
            const float speed = 1.7f - 0.1f * float(i);
            const Angle aim = AimAtPlayer(*this);
            Angle wide(60.0f * float(m) + 15.0f + 2.0f * float(i));
            Angle narrow(60.0f * float(m) + 15.0f - 2.0f * float(i));
            Angle first = aim + wide;
            AddAngleShot(first, speed, 158, 0, x, y);
            Angle second = aim + narrow;
            AddAngleShot(second, speed, 158, 0, x, y);
        }
    }
}

STGScene* Boss3_7::CreateNext() {
    return NextPhase<Boss3_8>();
}

namespace Boss3_7Classes {

namespace {

constexpr int32_t kMineKind = 38;
constexpr int32_t kLayEvery = 45;
constexpr int32_t kLastLayAge = 300;
constexpr int32_t kFireAge = 60;

} // namespace

DivShot::DivShot(Angle travel, float x, float y) : SimpleShot(Angle(), 58, x, y) {
    SetVelocity(*this, travel, 1.0f);
}

void DivShot::Update() {
    Shot::Update();
    if (!alive || frame % kLayEvery != 0 || frame > kLastLayAge) return;
    gamePanel->AddEnemyShot(new DriShot(x, y));
}

DriShot::DriShot(float x, float y) : SimpleShot(Angle(), kMineKind, x, y) {}

void DriShot::Update() {
    Shot::Update();
    if (!alive || frame != kFireAge) return;
    const Player* player = gamePanel->player;
    const Angle aim(player->x - x, player->y - y, false);
    for (int32_t k = 0; k < 3; ++k) {
        Angle turn(120.0f * float(k));
        Angle heading = aim + turn;
        AddAngleShot(heading, 1.2f, kMineKind, 12, x, y);
    }
    Erase();
}

} // namespace Boss3_7Classes

} // namespace Qor
