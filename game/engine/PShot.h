// Player shot base: flies until it leaves the field or is used up on a hit, unless it pierces.
#pragma once

#include <cstdint>

#include "game/engine/Character.h"

namespace Qor {

class PShot : public Character {
public:
    // Movement, then the off-field kill when removeOffField is set.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    bool removeOffField = true;
    // Survives its hits.
    bool piercing = false;
    // Damage of one hit (one step of overlap, for a piercing shot).
    int32_t power;

protected:
    // The shape may be empty: such a shot hits nothing.
    PShot(int32_t power, Vesk::Ptr<Shape, 0> shape, float x, float y)
        : Character(std::move(shape), x, y), power(power) {}
};

} // namespace Qor
