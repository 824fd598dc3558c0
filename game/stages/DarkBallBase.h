// The dark-matter ball stage enemies are built on: a radius-32 circle and the ball's sheet drawn
// centred, looked up at every draw.
#pragma once

#include <cstdint>

#include "game/engine/Enemy.h"

namespace Qor {

class DarkBallBase : public Enemy {
public:
    DarkBallBase(int32_t hp, float x, float y);

    // Nothing while the sheet is not registered.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void OnErase() override;
};

} // namespace Qor
