// Ship 0's homing sub-shot: it turns toward the nearest enemy it may hit, or the boss, at most
// 0.4 a step while its speed tends to 8.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Enemy.h"
#include "game/engine/PShot.h"

namespace Qor {

class GamePanel;

class HomingPShot : public PShot {
public:
    // Power 3, speed 8 along the heading, no target.
    HomingPShot(Angle& heading, Vesk::Ptr<Vesk::Game::Image> image, Vesk::Ptr<Shape, 0> shape,
                float x, float y);
    void Update() override;
    // Half transparent, turned to the heading.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // The nearest enemy that exists, is not invincible and has a shape, measured from 100 above
    // the ship when fromShip, else from where the shot will be in 15 steps. Without one the
    // target stays empty.
    void FindTarget(bool fromShip);

    Vesk::Ptr<EnemyInfo, 0> target;
    Vesk::Ptr<Vesk::Game::Image> image;
    Angle heading;

private:
    void steerToward(float px, float py);
    void coast();
};

// The record of the listed enemy nearest to (x, y), the first of equals; with hittableOnly, only
// enemies that are not invincible and have a shape count. Empty when none does.
Vesk::Ptr<EnemyInfo, 0> NearestEnemy(GamePanel& game, float x, float y, bool hittableOnly);

// The target's enemy, dropping a record whose enemy is gone.
Enemy* TargetEnemy(Vesk::Ptr<EnemyInfo, 0>& target);

// Adds the change (dx, dy) to the velocity, shortened to 0.4 when longer: the homing turn.
void AddTurn(float& vx, float& vy, float dx, float dy);

// Whether there is a target and its position; for the state hash.
void AddTargetToHash(StateHash& hash, const Vesk::Ptr<EnemyInfo, 0>& target);

} // namespace Qor
