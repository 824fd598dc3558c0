// The final boss's seventh phase: a slow ring of bullets that lay mines along their paths, each
// mine firing three shots at the player, then six double fans around the player's direction.
#pragma once

#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss3_7Classes {

class DivShot final : public SimpleShot {
public:
    // Kind 58 drawn at 0 degrees, flying at 1 along travel.
    DivShot(Angle travel, float x, float y);

    // The move; every 45 steps of age up to 300, still alive, a mine where it stands.
    void Update() override;
};

class DriShot final : public SimpleShot {
public:
    // A still kind-38 mine drawn at 0 degrees.
    DriShot(float x, float y);

    // At age 60, still alive, three shots at the player and 120 degrees apart, behind a
    // 12-step delay; then it is gone.
    void Update() override;
};

} // namespace Boss3_7Classes

} // namespace Qor
