// The final boss's fourth phase: walls of straight bullets that enter from the two field edges
// nearest to the player.
#pragma once

#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss3_4Classes {

class RandShot final : public SimpleShot {
public:
    // A kind-162 bullet flying at (vx, vy), its picture turned to 0, 180, 90 or 270 degrees by
    // the sign of vx, else of vy.
    RandShot(float x, float y, float vx, float vy);
};

} // namespace Boss3_4Classes

} // namespace Qor
