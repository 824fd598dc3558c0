#include "game/bosses/boss3/Boss3_9.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss3/Boss3_10.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Laser.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_9");
// Cycles between two moves.
constexpr int32_t kCyclesPerMove = 2;

} // namespace

Boss3_9::Boss3_9(float x, float y, ImagePtr sheet, ImagePtr circle1)
    : Boss3Base(kRow, x, y, std::move(sheet), std::move(circle1)) {}

// A cycle of 86 steps; the move runs on while the next lines are fired.
void Boss3_9::Run() noexcept {
    StandardPrologue(*this);
    bool toRandom = false;
    for (int32_t c = 0;; ++c) {
        clockwiseLine();
        Wait(20);
        returnLine();
        if (c == kCyclesPerMove) {
            MoveAlternately(*this, toRandom);
            c = 0;
        }
        Wait(10);
        if (GetDifficulty() == 2) lasers();
    }
}

// One step a shot group from 60 degrees before the player's direction to 55.2 past it, aimed
// anew each step: 2.7 and 2.9, and 3.1 on NORMAL and HARD.
void Boss3_9::clockwiseLine() {
    for (int32_t i = 0; i < 25; ++i) {
        const Angle aim = AimAtPlayer(*this);
        Angle offset(-60.0f + 4.8f * float(i));
        Angle heading = aim + offset;
        AddAngleShot(heading, 2.7f, 46, 0, x, y);
        AddAngleShot(heading, 2.9f, 46, 0, x, y);
        if (GetDifficulty() >= 1) AddAngleShot(heading, 3.1f, 46, 0, x, y);
        PlaySound(L"sound/shot01.wav");
        Wait(1);
    }
}

// From 60 degrees past the player's direction back to 60 before it, 4 a step, at 1.5 and 1.7.
void Boss3_9::returnLine() {
    for (int32_t i = 0; i < 31; ++i) {
        const Angle aim = AimAtPlayer(*this);
        Angle offset(60.0f - 4.0f * float(i));
        Angle heading = aim + offset;
        AddAngleShot(heading, 1.5f, 158, 0, x, y);
        AddAngleShot(heading, 1.7f, 158, 0, x, y);
        PlaySound(L"sound/shot01.wav");
        Wait(1);
    }
}

// 20 wide and 150 long at 4.7, at the player and 20 degrees to either side.
void Boss3_9::lasers() {
    for (int32_t k = 0; k < 3; ++k) {
        const Angle aim = AimAtPlayer(*this);
        Angle offset(-20.0f + 20.0f * float(k));
        gamePanel->AddEnemyShot(new AngleLaser(x, y, 20.0f, 150.0f, 4.7f, aim + offset));
        PlaySound(L"sound/shot06.wav");
    }
}

STGScene* Boss3_9::CreateNext() {
    return NextPhase<Boss3_10>();
}

} // namespace Qor
