// Ship 0's bomb orb: it circles the ship for 90 steps, leaves along the tangent and spirals out
// with a growing hit circle until step 180.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"

namespace Qor {

class HomingBomb1 : public Bomb {
public:
    // At (0, 0) until its first step, with a radius-45 circle and power 2.
    HomingBomb1(Angle& orbitAngle, Vesk::Ptr<Vesk::Game::Image> image);
    void Update() override;
    // Additive, scaled with the hit circle.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> image;
    Angle orbitAngle;
    float orbitRadius = 0.0f;
    // Set when the orb leaves the ship.
    float speed = 0.0f;
    float hitRadius;

private:
    void orbit();
    void spiral();
};

} // namespace Qor
