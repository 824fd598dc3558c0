#include "game/engine/Player1.h"

#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/AnglePShot.h"
#include "game/engine/GamePanel.h"
#include "game/engine/HomingBomb1.h"
#include "game/engine/HomingBomb2.h"
#include "game/engine/HomingPShot.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

using Vesk::Game::FileImage;

constexpr int32_t kMainEvery = 5;
constexpr int32_t kHomingEvery = 10;
constexpr float kHomingRadius = 6.0f;
constexpr int32_t kOrbs = 8;
constexpr uint32_t kOrbCell = 128;

} // namespace

Player1::Player1()
    : mainShotImage(MakeMainShotImage()),
      homingImage(Vesk::MakePtr<FileImage>(L"img/サブショットホーミング.png")),
      bombSheet(Vesk::MakePtr<FileImage>(L"img/ボム1.png")) {}

// The counter keeps running down between volleys, so after a pause the next volley comes as
// soon as it reaches 5 or 0.
void Player1::Update() {
    Player::Update();
    if (volleyCounter > 0) --volleyCounter;
    if (volleyCounter % kMainEvery != 0 || shotTimer <= 0 || deathTimer > 0) return;
    FireMainVolley(*this, mainShotImage);
    if (volleyCounter != 0) return;
    fireHoming();
    volleyCounter = kHomingEvery;
}

// Two shots from each option, the outer ones wider outside slow mode.
void Player1::fireHoming() {
    const bool slow = IsSlow();
    struct Launch {
        float side;
        float degrees;
    };
    const Launch launches[] = {
        {1.0f, -60.0f},
        {1.0f, slow ? -75.0f : -30.0f},
        {-1.0f, -120.0f},
        {-1.0f, slow ? -105.0f : -150.0f},
    };
    for (const Launch& launch : launches) {
        Angle heading(launch.degrees);
        gamePanel->AddPlayerShot(
            new HomingPShot(heading, homingImage, Vesk::MakePtr<Circle>(kHomingRadius),
                            x + launch.side * optionOffsetX, y + optionOffsetY));
    }
}

// Orb i starts at i x 45 + 22.5 degrees with cell i of the sheet.
void Player1::Bomb() {
    const bool slow = IsSlow();
    for (int32_t i = 0; i < kOrbs; ++i) {
        Angle orbit = Angle::FromRadians(float(i * 45) * kPi * (1.0f / 180.0f) + kPi / 8.0f);
        Vesk::Ptr<Vesk::Game::Image> orb = Vesk::MakePtr<Vesk::Game::DivImage>(
            bombSheet, uint32_t(i % 4) * kOrbCell, uint32_t(i / 4) * kOrbCell, kOrbCell, kOrbCell);
        if (slow)
            gamePanel->AddBomb(new HomingBomb2(orbit, orb));
        else
            gamePanel->AddBomb(new HomingBomb1(orbit, orb));
    }
    invincibleTimer = slow ? 200 : 260;
    bombTimer = slow ? 180 : 240;
    PlaySound(L"sound/bomb1.wav");
}

void Player1::AddToHash(StateHash& hash) const {
    Player::AddToHash(hash);
    hash.Add("volleyCounter", volleyCounter);
}

} // namespace Qor
