// The flame stage enemies are built on: a radius-30 circle and a 30-cell animation of the flame
// sheet that advances once per displayed frame.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Enemy.h"

namespace Qor {

class FireBase : public Enemy {
public:
    static constexpr int32_t kCells = 30;

    FireBase(int32_t hp, float x, float y);

    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void OnErase() override;

    // Empty while the sheet is not registered; shared with a fade that outlives the enemy.
    Vesk::Ptr<Vesk::Game::Image> flame;
};

} // namespace Qor
