/*
 * Runs the phase as an endless script: after the music prologue it repeats rings, a random move,
 * twelve aimed shots and another move. Shots handed to the panel then act on their own, so a
 * DivShot goes on splitting while the script waits. The eyes open by the scene's frame,
 * independently of where the script stands.
 */
#include "game/bosses/boss1/Boss1_1.h"

#include <algorithm>

#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/boss1/Boss1_2.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_1");
constexpr int32_t kDivShotKind = 104;
constexpr int32_t kSplitKind = 96;
constexpr int32_t kRingKind = 99;
constexpr int32_t kBossTrack = 2;
// Frames the sprite shows its eyes shut.
constexpr int32_t kShutFrames = 70;

} // namespace

namespace Boss1_1Classes {

DivShot::DivShot(const Angle& heading, float x, float y) : SimpleShot(heading, kDivShotKind, x, y) {
    SetSpeed(*this, 5.0f);
}

void DivShot::Update() {
    SimpleShot::Update();
    // The base update can end the shot, and a dead one must not split.
    if (!alive) return;
    const float r = gamePanel->NextUniform();
    // The limit is 0.98, 0.97 or 0.96 for difficulty 0 to 2, a chance of about 2, 3 or 4 percent
    // per step. The shot is not erased, so it may split several times.
    if (r < 0.98f - 0.01f * float(GetDifficulty())) return;
    Angle right = Turned(heading, 90.0f);
    AddAngleShot(right, 3.5f, kSplitKind, 15, x, y);
    Angle left = Turned(heading, -90.0f);
    AddAngleShot(left, 3.5f, kSplitKind, 15, x, y);
    PlaySound(L"sound/shot02.wav");
}

} // namespace Boss1_1Classes

Boss1_1::Boss1_1() : Boss1Base(kRow) {}

void Boss1_1::Run() noexcept {
    MusicPrologue(*this);
    PlayMusic(L"sound/触(1面ボス).ogg");
    LoadMusicRoomData().flag[kBossTrack] = 1;
    // Ends the downward drift of 2 per step from the phase's row.
    stop();
    Wait(30);
    invincible = false;
    for (;;) {
        for (int32_t i = 0; i < GetDifficulty() + 3; ++i) {
            ring();
            Wait(8);
        }
        MoveRandomly(*this);
        Wait(60);
        stop();
        for (int32_t i = 0; i < 12; ++i) {
            gamePanel->AddEnemyShot(new Boss1_1Classes::DivShot(AimAtPlayer(*this), x, y));
            Wait(8);
        }
        MoveRandomly(*this);
        Wait(60);
        stop();
        Wait(60);
    }
}

// 72 bullets 5 degrees apart, turned together by 0 to 5 degrees.
void Boss1_1::ring() {
    const float r = gamePanel->NextUniform();
    const float base = 5.0f * r;
    // With r = 0.5 the headings are 2.5, 7.5, ... 357.5.
    for (int32_t a = 0; a < 360; a += 5) {
        Angle heading(float(a) + base);
        AddAngleShot(heading, 3.0f, kRingKind, 0, x, y);
        PlaySound(L"sound/shot07.wav");
    }
}

void Boss1_1::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    // The clamp holds the eyes shut before frame 70; frame 80 gives 10, half their width.
    drawSprite(graphics, std::clamp(frame - kShutFrames, 0, kOpeningSteps));
}

STGScene* Boss1_1::CreateNext() {
    return NextPhase<Boss1_2>();
}

} // namespace Qor
