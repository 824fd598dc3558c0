// Enemy shot base: bullets and lasers, with their graze and cancel flags.
#pragma once

#include "game/engine/Character.h"

namespace Qor {

class Shot : public Character {
public:
    // Movement, the off-field kill when offFieldRemoval is set, and the regraze.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    // Touched by the player's graze circle; gives no further graze until cleared.
    bool grazed = false;
    bool offFieldRemoval = true;
    // Survives hitting the player, bombs, the barrier break and the sparing clears.
    bool uncancellable = false;
    // grazed is cleared every 8th step.
    bool regraze = false;

protected:
    Shot(Vesk::Ptr<Shape, 0> shape, float x, float y) : Character(std::move(shape), x, y) {}
};

} // namespace Qor
