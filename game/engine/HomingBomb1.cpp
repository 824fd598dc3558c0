/*
 * Moves a bomb through its life by step count: it circles the ship on a widening orbit, leaves
 * along the tangent, curves away while its circle grows, and is erased at step 180. In orbit the
 * position is set directly from the ship's; afterwards only the velocity is set. hitRadius keeps
 * the contact circle and the drawn size together.
 */
#include "game/engine/HomingBomb1.h"

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr int32_t kPower = 2;
constexpr float kOrbRadius = 45.0f;
// By the step count after its increment.
constexpr int32_t kGrowUntil = 30;
constexpr int32_t kLeaveAt = 90;
constexpr int32_t kSpiralUntil = 160;
constexpr int32_t kLife = 180;
constexpr float kLeaveSpeed = 9.0f;

} // namespace

HomingBomb1::HomingBomb1(Angle& orbitAngle, Vesk::Ptr<Vesk::Game::Image> image)
    : Bomb(Vesk::MakePtr<Circle>(kOrbRadius), 0.0f, 0.0f), image(std::move(image)),
      orbitAngle(orbitAngle), hitRadius(kOrbRadius) {
    power = kPower;
}

void HomingBomb1::Update() {
    Sprite::Update();
    const int32_t t = frame;
    // The orbit widens by 2 a step: 90 at step 15, 120 at step 30, and it stays at 120 from then
    // on.
    if (t <= kGrowUntil) orbitRadius = float(60 * t) * (1.0f / 30.0f) + 60.0f;
    if (t < kLeaveAt) {
        orbit();
    } else if (t == kLeaveAt) {
        // A quarter turn makes the angle from the ship into the heading along the orbit; from here
        // on orbitAngle is the direction of flight.
        Angle quarter(90.0f);
        orbitAngle += quarter;
        speed = kLeaveSpeed;
        vx = speed * orbitAngle.GetCos();
        vy = speed * orbitAngle.GetSin();
    } else if (t < kSpiralUntil) {
        // From step 160 to 179 no branch applies, so the last velocity and circle stay as they
        // are.
        spiral();
    } else if (t == kLife) {
        Erase();
    }
}

// Once round the ship in 90 steps, wherever the ship goes.
void HomingBomb1::orbit() {
    Angle turn(4.0f);
    orbitAngle += turn;
    // Needs a player; GamePanel::Update runs no step without one.
    const Player& ship = *gamePanel->player;
    x = ship.x + orbitRadius * orbitAngle.GetCos();
    y = ship.y + orbitRadius * orbitAngle.GetSin();
}

// Turning, speeding up and widening, with a new circle every step.
void HomingBomb1::spiral() {
    Angle turn(1.5f);
    orbitAngle += turn;
    speed += 0.05f;
    hitRadius += 0.6f;
    vx = speed * orbitAngle.GetCos();
    vy = speed * orbitAngle.GetSin();
    SetShape(Vesk::MakePtr<Circle>(hitRadius));
}

void HomingBomb1::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    // The image is scaled with the contact circle: a hitRadius of 67.5 draws it at 1.5 times its
    // size.
    if (image)
        image->DrawRotated(graphics->GetAccepter(), x, y, 0.0f, hitRadius * (1.0f / kOrbRadius),
                           false);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void HomingBomb1::AddToHash(StateHash& hash) const {
    Bomb::AddToHash(hash);
    hash.AddAngle("orbitAngle", orbitAngle);
    hash.Add("orbitRadius", orbitRadius);
    hash.Add("speed", speed);
    hash.Add("hitRadius", hitRadius);
}

} // namespace Qor
