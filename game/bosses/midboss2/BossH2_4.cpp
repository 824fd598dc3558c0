/*
 * A cycle waits, throws eight SetKnife around the aim and moves. A SetKnife hands its running
 * count to each PutKnife it lays, which carries it on down to zero. That shared count is what
 * makes the knives of a throw fire together: one laid at age 30 holds 170 and one laid at 60 holds
 * 140, and both are held back the same 30 steps.
 */
#include "game/bosses/midboss2/BossH2_4.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss2/BossH2_fin.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kKnifeKind = 169;
constexpr float kLayerSpeed = 3.0f;
constexpr int32_t kLastLayingAge = 160;
constexpr int32_t kKnifeDelay = 30;
constexpr int32_t kSpinSteps = 40;
constexpr int32_t kLayingPeriods[] = {30, 20, 15};
constexpr float kKnifeShotSpeeds[] = {1.8f, 2.2f, 2.6f};
constexpr int32_t kThrowWaits[] = {60, 40, 20};

} // namespace

namespace BossH2_4Classes {

SetKnife::SetKnife(Angle& heading, float x, float y)
    : AngleShot(heading, kLayerSpeed, kKnifeKind, x, y) {}

void SetKnife::Update() {
    AngleShot::Update();
    // Counted before the test below, so the count keeps pace with age even in steps that lay
    // nothing.
    --countdown;
    // A layer that lasts to age 160 lays 5, 8 or 10 knives by difficulty; the last comes at age
    // 150, 160 or 150.
    if (!alive || frame > kLastLayingAge || frame % kLayingPeriods[GetDifficulty()] != 0) return;
    PlaySound(L"sound/shot02.wav");
    AddDelayedShot(new PutKnife(heading, countdown, x, y), kKnifeDelay);
}

void SetKnife::AddToHash(StateHash& hash) const {
    AngleShot::AddToHash(hash);
    hash.Add("countdown", countdown);
}

PutKnife::PutKnife(Angle heading, int32_t countdown, float x, float y)
    : AngleShot(heading, 0.0f, kKnifeKind, x, y), countdown(countdown) {}

void PutKnife::Update() {
    AngleShot::Update();
    if (countdown > 0) --countdown;
    if (countdown == kSpinSteps) PlaySound(L"sound/shot11.wav");
    if (countdown < kSpinSteps) {
        // Counts 39 to 0 give 40 turns of 20 degrees. The speed is zero, so the knife spins in
        // place.
        Angle spin(20.0f);
        SetAngle(heading + spin);
        vx = speed * heading.GetCos();
        vy = speed * heading.GetSin();
    }
    if (countdown != 0 || !alive) return;
    // The aim is taken at the moment of firing and owes nothing to the spin. The false asks Angle
    // to normalise the vector; a player exactly on the knife gives heading 0.
    Angle aim(gamePanel->player->x - x, gamePanel->player->y - y, false);
    AddAngleShot(aim, kKnifeShotSpeeds[GetDifficulty()], kKnifeKind, 0, x, y);
    Erase();
}

void PutKnife::AddToHash(StateHash& hash) const {
    AngleShot::AddToHash(hash);
    hash.Add("countdown", countdown);
}

} // namespace BossH2_4Classes

BossH2_4::BossH2_4(float x, float y, ImagePtr pumpkin, ImagePtr backdrop)
    : BossH2Base(PhaseRowOf("BossH2_4"), x, y, std::move(pumpkin), std::move(backdrop)) {}

void BossH2_4::Run() noexcept {
    OpenAndStop();
    for (;;) {
        Wait(kThrowWaits[GetDifficulty()]);
        Angle aim = AimAtPlayer(*this);
        // Half of the 45 degree spacing, so the player stands between two layers: the first flies
        // 22.5 degrees to one side of the aim and the last, at 337.5, as far to the other.
        Angle quarter(22.5f);
        Angle base = aim + quarter;
        for (int32_t k = 0; k < 8; ++k) {
            Angle offset(45.0f * float(k));
            Angle heading = base + offset;
            gamePanel->AddEnemyShot(new BossH2_4Classes::SetKnife(heading, x, y));
        }
        PlaySound(L"sound/shot02.wav");
        Wait(120);
        RandomMove();
    }
}

STGScene* BossH2_4::CreateNext() {
    // The closing scene takes the backdrop but no pumpkin, so NextPhase, which passes both, does
    // not fit.
    return new BossH2_fin(x, y, backdrop);
}

} // namespace Qor
