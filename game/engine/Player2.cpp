/*
 * Runs the ship that pairs a main volley with two lasers, one per option. The lasers are made once
 * and handed to the panel, while the ship keeps pointers to them and rewrites their switch and
 * anchors each step. Bombs start inside the base Update, so their timers are set before the firing
 * code runs.
 */
#include "game/engine/Player2.h"

#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/AnglePShot.h"
#include "game/engine/GamePanel.h"
#include "game/engine/LaserPShot.h"
#include "game/engine/StateHash.h"
#include "game/engine/TriangleBomb1.h"
#include "game/engine/TriangleBomb2.h"

namespace Qor {

namespace {

using Vesk::Game::FileImage;

constexpr int32_t kVolleyEvery = 5;
constexpr int32_t kTriangles = 6;
constexpr float kThrowFrom = 30.0f;

} // namespace

Player2::Player2()
    : mainShotImage(MakeMainShotImage()), bombImage(Vesk::MakePtr<FileImage>(L"img/ボム2.png")) {
    const Vesk::Ptr<Vesk::Game::Image> muzzle =
        Vesk::MakePtr<FileImage>(L"img/サブショットレーザー.png");
    const Vesk::Ptr<Vesk::Game::Image> beam = MakeBeamImage();
    rightLaser = new LaserPShot(muzzle, beam, x + optionOffsetX, y + optionOffsetY);
    // The panel must already be reachable through gamePanel during construction.
    gamePanel->AddPlayerShot(rightLaser);
    leftLaser = new LaserPShot(muzzle, beam, x - optionOffsetX, y + optionOffsetY);
    gamePanel->AddPlayerShot(leftLaser);
}

// The ship steps before the player shots, so the lasers see this step's flags and anchors.
void Player2::Update() {
    Player::Update();
    if (volleyCounter > 0) --volleyCounter;
    const bool firing = shotTimer > 0 && deathTimer <= 0;
    // Held fire gives a volley every 5 steps: the counter is set to 5 and drops by one a step. It
    // also runs down while not firing, so after a long enough pause the next volley is immediate.
    if (volleyCounter == 0 && firing) {
        FireMainVolley(*this, mainShotImage);
        volleyCounter = kVolleyEvery;
    }
    rightLaser->active = firing;
    leftLaser->active = firing;
    rightLaser->anchorX = x + optionOffsetX;
    rightLaser->anchorY = y + optionOffsetY;
    leftLaser->anchorX = x - optionOffsetX;
    leftLaser->anchorY = y + optionOffsetY;
}

// Triangle k heads at pi/6 + k pi/3 radians and starts 30 out along it.
void Player2::Bomb() {
    // The base clears deathTimer before calling this, so a bomb that rescues a dying ship can
    // still be the slow one. Either way invincibility outlasts bombTimer by 20 steps.
    if (IsSlow()) {
        invincibleTimer = 170;
        bombTimer = 150;
        gamePanel->AddBomb(new TriangleBomb1(bombImage, x, y));
    } else {
        invincibleTimer = 150;
        bombTimer = 130;
        for (int32_t k = 0; k < kTriangles; ++k) {
            Angle heading = Angle::FromRadians(kPi / 6.0f + float(k) * (kPi / 3.0f));
            // For k = 0 the heading is 30 degrees, so the start is about (x + 26, y + 15); k = 1
            // starts at (x, y + 30), below the ship.
            const float bx = x + kThrowFrom * heading.GetCos();
            const float by = y + kThrowFrom * heading.GetSin();
            gamePanel->AddBomb(new TriangleBomb2(heading, bombImage, bx, by));
        }
    }
    PlaySound(L"sound/bomb2.wav");
}

void Player2::AddToHash(StateHash& hash) const {
    Player::AddToHash(hash);
    hash.Add("volleyCounter", volleyCounter);
}

} // namespace Qor
