// The final boss's fourth phase: walls of straight bullets that enter from the two field edges
// nearest to the player, and a move near the player's x every seventh volley.
#pragma once

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss3_4 final : public Boss3Base {
public:
    Boss3_4(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void approach();
    void walls();
};

namespace Boss3_4Classes {

class RandShot final : public SimpleShot {
public:
    // A kind-162 bullet flying at (vx, vy), its picture turned to 0, 180, 90 or 270 degrees by
    // the sign of vx, else of vy.
    RandShot(float x, float y, float vx, float vy);
};

} // namespace Boss3_4Classes

} // namespace Qor
