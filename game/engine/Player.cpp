#include "game/engine/Player.h"

#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr float kBodyRadius = 1.0f;
constexpr float kGrazeRadius = 20.0f;
// Between the enemies and the ship.
constexpr int32_t kRingLayer = 1;
// Steps of invincibility after a hit, and after a barrier break.
constexpr int32_t kHitInvincibility = 60;
constexpr int32_t kBreakInvincibility = 50;
constexpr int32_t kDeathSteps = 60;
// Steps without bombs after a barrier break.
constexpr int32_t kBreakBombLockout = 40;

} // namespace

Player::Player()
    : Character(Vesk::MakePtr<Circle>(kBodyRadius), kStartX, kStartY),
      grazeShape(Vesk::MakePtr<Circle>(kGrazeRadius)) {}

Player::~Player() = default;

void Player::Draw(Vesk::Game::Graphics2D*) {}

Vesk::Ptr<Shape, 0> Player::GetGrazeShape() const {
    return invincibleTimer <= 0 ? grazeShape : Vesk::Ptr<Shape, 0>();
}

Vesk::Ptr<Shape, 0> Player::GetPickupShape() const {
    return deathTimer <= 0 ? grazeShape : Vesk::Ptr<Shape, 0>();
}

void Player::Hit() {
    if (invincibleTimer > 0) return;
    if (barrierOn) {
        breakBarrier();
        return;
    }
    deathTimer = kDeathSteps;
    shotTimer = 0;
    invincibleTimer = kHitInvincibility;
    gamePanel->AddEffect(new PlayerDeathEffect(x, y, ringImage));
    PlaySound(L"sound/pdead.wav");
}

// No score bonus, unlike a barrier that runs out.
void Player::breakBarrier() {
    invincibleTimer = kBreakInvincibility;
    bombLockout = kBreakBombLockout;
    barrierOn = false;
    gamePanel->AddEffect(new BarrierBreakEffect(x, y, ringImage));
    gamePanel->dreamGauge = 0;
}

void Player::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("lives", lives);
    hash.Add("bombs", bombs);
    hash.Add("slowMode", slowMode);
    hash.Add("optionOffsetX", optionOffsetX);
    hash.Add("optionOffsetY", optionOffsetY);
    hash.Add("slowLevel", slowLevel);
    hash.Add("shotTimer", shotTimer);
    hash.Add("invincibleTimer", invincibleTimer);
    hash.Add("deathTimer", deathTimer);
    hash.Add("barrierOn", barrierOn);
    hash.Add("barrierScale", barrierScale);
    hash.Add("bombTimer", bombTimer);
    hash.Add("bombLockout", bombLockout);
}

RingEffect::RingEffect(float x, float y, Vesk::Ptr<Vesk::Game::Image> ring)
    : Effect(x, y, kRingLayer), image(std::move(ring)) {}

void RingEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("age", age);
}

void PlayerDeathEffect::Draw(Vesk::Game::Graphics2D*) {}

BarrierBreakEffect::BarrierBreakEffect(float x, float y, Vesk::Ptr<Vesk::Game::Image> ring)
    : RingEffect(x, y, std::move(ring)) {
    PlaySound(L"sound/barriarBreak.wav");
}

void BarrierBreakEffect::Draw(Vesk::Game::Graphics2D*) {}

} // namespace Qor
