/*
 * Fires a volley when the cooldown and fire timer allow, and answers a bomb by starting two timers
 * and adding a circle to the panel. The bomb timer links the two: while it is above zero, volleys
 * carry more power and use other images. Each volley sets the cooldown, which the step update
 * counts down and the state hash includes.
 */
#include "game/engine/Player3.h"

#include "framework/game/image/ColorImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/AnglePShot.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PutBomb.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

using Vesk::Game::FileImage;

constexpr int32_t kVolleyEvery = 5;
constexpr int32_t kInvincibility = 270;
// The bomb's life: no next bomb, and powered shots, until it ends.
constexpr int32_t kBombSteps = 260;
constexpr float kNoseOffset = 30.0f;
constexpr D3DCOLOR kPoweredShotColour = 0xC0FFFFFF;

} // namespace

Player3::Player3()
    : shotImage(MakeMainShotImage()),
      poweredShotImage(Vesk::MakePtr<Vesk::Game::ColorImage>(
          Vesk::MakePtr<FileImage>(L"img/強化ショット.png"), kPoweredShotColour)),
      subShotImage(Vesk::MakePtr<FileImage>(L"img/サブショット.png")),
      poweredSubShotImage(Vesk::MakePtr<FileImage>(L"img/サブショット赤.png")),
      bombImage(Vesk::MakePtr<FileImage>(L"img/円.png")) {}

void Player3::Update() {
    Player::Update();
    // Counted down before the test: after a volley sets 5, the next five steps read 4, 3, 2, 1, 0,
    // and the fifth fires. It rests at 0 while no shot is asked for, so the first volley after a
    // pause has no delay.
    if (shotCooldown > 0) --shotCooldown;
    if (shotCooldown == 0 && shotTimer > 0 && deathTimer <= 0) fire();
}

// Read after the base step, so a bomb of this step already powers its volley.
void Player3::fire() {
    const bool powered = bombTimer > 0;
    GamePanel& game = *gamePanel;
    const ShotFan nose{.x = x,
                       .y = y - kNoseOffset,
                       .speed = 12.0f,
                       .power = powered ? 2 : 1,
                       .image = powered ? poweredShotImage : shotImage};
    AddShotFan(game, nose, {-90.0f, -83.0f, -97.0f});
    // Both sets are mirrored about -90. Slow mode adds pairs 3 and 11 degrees off centre, so the
    // fan spans 22 degrees; otherwise the pairs are 14 and 20 degrees off, spanning 40.
    if (IsSlow())
        AddShotFan(game, nose, {-87.0f, -93.0f, -79.0f, -101.0f});
    else
        AddShotFan(game, nose, {-76.0f, -104.0f, -70.0f, -110.0f});
    ShotFan option{.x = x + optionOffsetX,
                   .y = y + optionOffsetY,
                   .speed = 13.0f,
                   .power = powered ? 12 : 4,
                   .image = powered ? poweredSubShotImage : subShotImage};
    AddShotFan(game, option, {-90.0f});
    // The second option mirrors the first across the ship; only x differs, so the same fan is
    // reused.
    option.x = x - optionOffsetX;
    AddShotFan(game, option, {-90.0f});
    PlayShotSound();
    shotCooldown = kVolleyEvery;
}

void Player3::Bomb() {
    invincibleTimer = kInvincibility;
    // PutBomb has its own life constant, also 260. Change both together, or the powered shots and
    // the circle will end at different times.
    bombTimer = kBombSteps;
    gamePanel->AddBomb(new PutBomb(x, y, bombImage));
    PlaySound(L"sound/bomb3.wav");
}

void Player3::AddToHash(StateHash& hash) const {
    Player::AddToHash(hash);
    hash.Add("shotCooldown", shotCooldown);
}

} // namespace Qor
