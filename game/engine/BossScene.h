// Base of every boss phase: a scene whose script drives the phase and which is at the same time
// the target the player shoots at, with a position, a hit shape and hit points.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shape.h"

namespace Qor {

class BossScene : public STGScene {
public:
    // The shape may be empty: the boss cannot be hit until SetShape gives it one.
    BossScene(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y);
    ~BossScene() override;

    // Once per step, by the play screen: the position moves by the velocity.
    virtual void Move();
    virtual void DrawBoss(Vesk::Game::Graphics2D* graphics) = 0;
    void AddToHash(StateHash& hash) const override;

    // The shape while alive, else an empty handle; placed at (x, y).
    Vesk::Ptr<Shape, 0> GetHitShape() const;
    void SetShape(Vesk::Ptr<Shape, 0> shape);
    // Lowers hp, never below 0; at 0 the boss dies and its scene finishes (the play screen moves
    // on at the end of the step). Nothing while invincible.
    void Damage(int32_t power);

    float x;
    float y;
    float vx = 0.0f;
    float vy = 0.0f;
    Vesk::Ptr<Shape, 0> hitShape;
    bool alive = true;
    int32_t hp;
    bool invincible = false;
};

} // namespace Qor
