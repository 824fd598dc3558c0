#include "game/engine/Player.h"

namespace Qor {

namespace {

constexpr float kBodyRadius = 1.0f;
constexpr float kGrazeRadius = 20.0f;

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

} // namespace Qor
