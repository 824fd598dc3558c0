/*
 * Moves a play-field object one step at a time, kills it only while it is alive and feeds its
 * simulation fields to the hash.
 */
#include "game/engine/Sprite.h"

#include <typeinfo>

#include "game/engine/StateHash.h"

namespace Qor {

bool IsOffField(float x, float y) {
    return x < -50.0f || x > 590.0f || y < -53.0f || y > 651.0f;
}

Sprite::~Sprite() = default;

void Sprite::Update() {
    x += vx;
    y += vy;
    ++frame;
}

void Sprite::OnErase() {}

void Sprite::Erase() {
    if (!alive) return;
    // alive is still set here, so an override must not call Erase itself, or it would recurse.
    OnErase();
    alive = false;
}

void Sprite::AddToHash(StateHash& hash) const {
    hash.AddText("type", typeid(*this).name());
    hash.Add("x", x);
    hash.Add("y", y);
    hash.Add("vx", vx);
    hash.Add("vy", vy);
    hash.Add("frame", frame);
    hash.Add("alive", alive);
}

} // namespace Qor
