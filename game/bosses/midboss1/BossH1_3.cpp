/*
 * Run places one ring of Div turrets and returns, so later fire comes from Div::Update and not
 * from the boss script. A turret flies until age 60, stops, then spawns delayed shots at an
 * interval picked by difficulty. Each direction is a fresh draw from the panel, so the order in
 * which turrets update decides which draw a turret gets.
 */
#include "game/bosses/midboss1/BossH1_3.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss1/BossH1_4.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("BossH1_3");
constexpr int32_t kTurretCount[] = {20, 26, 32};
constexpr int32_t kFireInterval[] = {16, 12, 10};
constexpr int32_t kStopAge = 60;

} // namespace

BossH1_3::BossH1_3(float x, float y, ImagePtr eye, ImagePtr sky)
    : BossH1Base(kRow, x, y, std::move(eye), std::move(sky)) {}

void BossH1_3::Run() noexcept {
    RewardedPrologue(*this, kRow.reward);
    const int32_t n = kTurretCount[GetDifficulty()];
    for (int32_t k = 0; k < n; ++k)
        gamePanel->AddEnemyShot(
            new BossH1_3Classes::Div(Angle(360.0f * float(k) / float(n)), x, y));
    PlaySound(L"sound/shot01.wav");
}

STGScene* BossH1_3::CreateNext() {
    return NextPhase<BossH1_4>();
}

namespace BossH1_3Classes {

Div::Div(Angle heading, float x, float y) : SimpleShot(heading, 39, x, y) {
    vx = 2.3f * heading.GetCos();
    vy = 2.3f * heading.GetSin();
    uncancellable = true;
}

void Div::Update() {
    Shot::Update();
    if (!alive) return;
    if (frame == kStopAge) vx = vy = 0.0f;
    // The remainder is taken on the turret's own age, so turrets placed together fire in the same
    // step. Age 60 is excluded: the first shot comes at 64 for interval 16, 72 for 12 and 70 for
    // 10.
    if (frame <= kStopAge || frame % kFireInterval[GetDifficulty()] != 0) return;
    const float u = gamePanel->NextUniform();
    Angle heading(360.0f * u);
    AddAngleShot(heading, 2.4f, 21, 13, x, y);
    PlaySound(L"sound/shot03.wav");
}

} // namespace BossH1_3Classes

} // namespace Qor
