/*
 * Fires by the scene's frame number: one pass of the loop is one step, and each pattern starts
 * when the frame divides by its period. The sound counters live in Run and are passed by
 * reference, so they last from volley to volley. Since the sway is added after the firing, bullets
 * leave from where the boss stood before it moved.
 */
#include "game/bosses/boss1/Boss1_2.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_3.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_2");
constexpr int32_t kRainKind = 154;
constexpr int32_t kStreamKind = 35;
constexpr int32_t kRingKind = 47;

} // namespace

namespace Boss1_2Classes {

// Heading 90 is straight down, so the speed goes into vy alone.
RainFall::RainFall(float x, float y, float speed) : SimpleShot(Angle(90.0f), kRainKind, x, y) {
    vy = speed;
}

} // namespace Boss1_2Classes

Boss1_2::Boss1_2(float x, float y, ImagePtr sheet, ImagePtr sky)
    : Boss1Base(kRow, x, y, std::move(sheet), std::move(sky)) {}

// The sway is worked out first and moves the boss last; the velocity stays 0.
void Boss1_2::Run() noexcept {
    StandardPrologue(*this);
    int32_t shotSound = 0;
    int32_t dropSound = 0;
    for (;;) {
        const int32_t f = frame;
        // A sine with a period of 360 frames, at its peak of 4.2 when f is 60 and back at 0 when f
        // is 150.
        const float sway = 4.2f * Angle(float((f + 30) % 360)).GetSin();
        if (f % 5 == 0) streams(shotSound);
        // Every 5, 4 or 3 frames for difficulty 0 to 2; the difficulty must stay below 5, or this
        // divides by zero.
        if (f % (5 - GetDifficulty()) == 0) rain(dropSound);
        if (GetDifficulty() == 2 && f % 40 == 0) aimedRing();
        x += sway;
        Yield();
    }
}

void Boss1_2::streams(int32_t& shotSound) {
    const bool easy = GetDifficulty() == 0;
    const float speed = 3.0f - 0.4f * float(GetDifficulty());
    Angle right(easy ? 60.0f : 75.0f);
    AddAngleShot(right, speed, kStreamKind, 0, x, y);
    Angle left(easy ? 120.0f : 105.0f);
    AddAngleShot(left, speed, kStreamKind, 0, x, y);
    // Tested before counting up and restarted at 1 in effect: the sound comes with the 6th volley,
    // then with every 5th.
    if (shotSound == 5) {
        PlaySound(L"sound/shot03.wav");
        shotSound = 0;
    }
    ++shotSound;
}

void Boss1_2::rain(int32_t& dropSound) {
    const float r1 = gamePanel->NextUniform();
    const float r2 = gamePanel->NextUniform();
    // The drop starts at an x from -14 to 512 and falls at 2.3 to 3.8 per step.
    gamePanel->AddEnemyShot(
        new Boss1_2Classes::RainFall(526.0f * r2 - 14.0f, -10.0f, 2.3f + 1.5f * r1));
    if (dropSound == 2) {
        PlaySound(L"sound/shot03.wav");
        dropSound = 0;
    }
    ++dropSound;
}

// 16 bullets 22.5 degrees apart, the first on the player.
void Boss1_2::aimedRing() {
    const Angle aim = AimAtPlayer(*this);
    for (int32_t i = 0; i < 16; ++i) {
        Angle heading = Turned(aim, 22.5f * float(i));
        AddAngleShot(heading, 3.0f, kRingKind, 0, x, y);
        PlaySound(L"sound/shot01.wav");
    }
}

STGScene* Boss1_2::CreateNext() {
    return NextPhase<Boss1_3>();
}

} // namespace Qor
