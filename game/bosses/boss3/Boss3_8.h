// The final boss's eighth phase: rings whose speeds swell and shrink around the circle like a
// ten-lobed flower, with a plain ring on NORMAL and, on HARD, a burst from the middle of the field
// whose bullets wait at its border and shoot back.
#pragma once

#include <cstdint>

#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss3_8Classes {

class chargeShot final : public SimpleShot {
public:
    // Kind 74, flying at 2 along heading; its return shot is turned by turn × 150 degrees.
    chargeShot(const Angle& heading, float x, float y, int32_t turn);

    // The move, stopped for good within 5 pixels of the field's border; at age 200, still
    // alive, the return shot, and it is gone.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t turn;
};

} // namespace Boss3_8Classes

} // namespace Qor
