/*
 * Run throws eight DivShot0 evenly around a random offset, waits and moves; the rest happens in
 * the shots' own updates. At age 40 a DivShot0 replaces itself with DivShot1s, and at its own age
 * 40 a DivShot1 replaces itself with plain shots. Both steps require the shot to be alive, so one
 * removed early leaves no offspring.
 */
#include "game/bosses/midboss2/BossH2_3.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss2/BossH2_4.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("BossH2_3");
constexpr int32_t kParentKind = 48;
constexpr int32_t kChildKind = 32;
constexpr int32_t kBurstKind = 16;
constexpr float kStartSpeed = 4.2f;
constexpr float kSlowing = -0.06f;
constexpr float kSlowest = 1.0f;
constexpr int32_t kSplitAge = 40;
constexpr int32_t kChildDelay = 15;
constexpr int32_t kChildren[] = {6, 8, 8};
// With nothing removed early, one throw ends in 8 * 6 * 5 = 240 small bullets at difficulty 0, 512
// at 1 and 768 at 2.
constexpr int32_t kBurstShots[] = {5, 8, 12};
constexpr float kBurstSpeeds[] = {1.8f, 2.2f, 3.0f};

void slowDown(AngleShot& shot) {
    // Forty steps of slowing take 4.2 down to about 1.8, so a shot splits before it reaches the
    // limit of 1.0.
    shot.acceleration = kSlowing;
    shot.speedLimit = kSlowest;
}

} // namespace

namespace BossH2_3Classes {

DivShot0::DivShot0(Angle& heading, float x, float y)
    : AngleShot(heading, kStartSpeed, kParentKind, x, y) {
    slowDown(*this);
}

void DivShot0::Update() {
    AngleShot::Update();
    if (!alive || frame != kSplitAge) return;
    const int32_t n = kChildren[GetDifficulty()];
    for (int32_t k = 0; k < n; ++k) {
        Angle offset(360.0f * float(k) / float(n));
        Angle childHeading = heading + offset;
        // The delay puts the second burst about 40 + 15 + 40 = 95 steps after the throw, inside
        // the 120 steps that Run waits.
        AddDelayedShot(new DivShot1(childHeading, x, y), kChildDelay);
    }
    PlaySound(L"sound/shot02.wav");
    Erase();
}

DivShot1::DivShot1(Angle& heading, float x, float y)
    : AngleShot(heading, kStartSpeed, kChildKind, x, y) {
    slowDown(*this);
}

void DivShot1::Update() {
    AngleShot::Update();
    if (!alive || frame != kSplitAge) return;
    // Each DivShot1 draws its own offset, so rings bursting in the same step are turned
    // differently.
    const float u = gamePanel->NextUniform();
    const float r = 360.0f * u;
    const int32_t d = GetDifficulty();
    const int32_t n = kBurstShots[d];
    for (int32_t k = 0; k < n; ++k) {
        Angle burstHeading(r + 360.0f * float(k) / float(n));
        AddAngleShot(burstHeading, kBurstSpeeds[d], kBurstKind, 0, x, y);
    }
    PlaySound(L"sound/shot11.wav");
    Erase();
}

} // namespace BossH2_3Classes

BossH2_3::BossH2_3(float x, float y, ImagePtr pumpkin, ImagePtr backdrop)
    : BossH2Base(kRow, x, y, std::move(pumpkin), std::move(backdrop)) {}

void BossH2_3::Run() noexcept {
    StandardPrologue(*this, kRow.reward, RewardAt::FirstClear);
    // OpenAndStop passes no reward arguments to the prologue, so this script calls the prologue
    // itself and then stops the boss by hand.
    vx = 0.0f;
    vy = 0.0f;
    for (;;) {
        const float u = gamePanel->NextUniform();
        const float r = 360.0f * u;
        for (int32_t k = 0; k < 8; ++k) {
            Angle heading(r + 45.0f * float(k));
            gamePanel->AddEnemyShot(new BossH2_3Classes::DivShot0(heading, x, y));
        }
        PlaySound(L"sound/shot02.wav");
        Wait(120);
        RandomMove();
    }
}

STGScene* BossH2_3::CreateNext() {
    return NextPhase<BossH2_4>();
}

} // namespace Qor
