// A play-field object with a hit shape: enemies, shots, items, the player, player shots, bombs.
#pragma once

#include "framework/core/Ptr.h"
#include "game/engine/Shape.h"
#include "game/engine/Sprite.h"

namespace Qor {

class Character : public Sprite {
public:
    ~Character() override;

    // The shape while alive, else an empty handle (the collision passes skip empty ones).
    Vesk::Ptr<Shape, 0> GetHitShape() const;
    void SetShape(Vesk::Ptr<Shape, 0> shape);

    // May be empty.
    Vesk::Ptr<Shape, 0> hitShape;

protected:
    Character(Vesk::Ptr<Shape, 0> shape, float x, float y);
};

} // namespace Qor
