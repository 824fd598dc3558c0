// What the four phases of the stage-2 mid-boss share: the corridor's backdrop, the pumpkin's
// sheet of three cells, the home move and the random move that ends every firing cycle.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/BossScene.h"

namespace Qor {

// The heading from (x, y) to the player.
Angle AimAtPlayer(const GamePanel& game, float x, float y);

class BossH2Base : public BossScene {
public:
    using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

    // hp and a radius-40 circle at (x, y), invincible, moving home to (270, 100) in 60 steps.
    BossH2Base(int32_t hp, float x, float y, ImagePtr pumpkin, ImagePtr backdrop);

    // The cell of the direction the pumpkin moves in, the standing one while |vx| <= 0.001.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

    // Released pumpkin first.
    ImagePtr backdrop;
    ImagePtr pumpkin;

protected:
    // 60 to 120 pixels toward the middle line and a drawn height, in 60 steps, waited out.
    void RandomMove();
};

} // namespace Qor
