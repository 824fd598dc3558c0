// Player bomb base: never used up by a hit, it damages whatever it overlaps in every step and
// ends by itself.
#pragma once

#include <cstdint>

#include "game/engine/Character.h"
#include "game/engine/StateHash.h"

namespace Qor {

class Bomb : public Character {
public:
    void AddToHash(StateHash& hash) const override {
        Character::AddToHash(hash);
        hash.Add("power", power);
    }

    // Damage of every step of overlap; each bomb class sets it.
    int32_t power = 0;

protected:
    Bomb(Vesk::Ptr<Shape, 0> shape, float x, float y) : Character(std::move(shape), x, y) {}
};

} // namespace Qor
