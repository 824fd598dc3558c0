// Ship 0's slow-mode bomb orb: eight orbs circle a common centre that homes on the nearest enemy
// or the boss and stops by step 120; they close in on it and burst outward until step 240.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"
#include "game/engine/Enemy.h"

namespace Qor {

class HomingBomb2 : public Bomb {
public:
    // At (0, 0) until its first step, with a radius-45 circle and power 2; the centre starts on
    // the ship and aims at the upper middle of the field.
    HomingBomb2(Angle& orbitAngle, Vesk::Ptr<Vesk::Game::Image> image);
    void Update() override;
    // Additive, unscaled.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // The nearest enemy that exists, from where the centre will be in 15 steps.
    void FindTarget();

    Vesk::Ptr<Vesk::Game::Image> image;
    Angle orbitAngle;
    // Set in the first step.
    float orbitRadius = 0.0f;
    float centreX;
    float centreY;
    float centreSpeed = 5.0f;
    Vesk::Ptr<EnemyInfo, 0> target;
    float targetX;
    float targetY;

private:
    void homeCentre();
    void circleCentre(int32_t t);
};

} // namespace Qor
