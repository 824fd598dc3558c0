// The spinning sprite stage enemies are built on: a radius-16 circle and a 32x32 cell that turns
// by 0.2 radians a step.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Enemy.h"

namespace Qor {

class SpinSpinBase : public Enemy {
public:
    SpinSpinBase(int32_t hp, float x, float y);

    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void OnErase() override;

    // Empty while the sheet is not registered.
    Vesk::Ptr<Vesk::Game::Image> body;
};

} // namespace Qor
