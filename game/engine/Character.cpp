/*
 * Keeps a play-field object's hit shape and hands out an empty one once the object is dead, ending
 * its collisions.
 */
#include "game/engine/Character.h"

namespace Qor {

Character::Character(Vesk::Ptr<Shape, 0> shape, float x, float y)
    : Sprite(x, y), hitShape(std::move(shape)) {}

Character::~Character() = default;

Vesk::Ptr<Shape, 0> Character::GetHitShape() const {
    return alive ? hitShape : Vesk::Ptr<Shape, 0>();
}

void Character::SetShape(Vesk::Ptr<Shape, 0> shape) {
    hitShape = std::move(shape);
}

} // namespace Qor
