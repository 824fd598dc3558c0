#include "game/engine/Sprite.h"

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
    OnErase();
    alive = false;
}

} // namespace Qor
