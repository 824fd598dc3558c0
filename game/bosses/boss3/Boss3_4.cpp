#include "game/bosses/boss3/Boss3_4.h"

namespace Qor {

namespace Boss3_4Classes {

namespace {

constexpr int32_t kWallKind = 162;

// Only the picture and the shape turn with it; the bullet flies by its velocity.
Angle axisHeading(float vx, float vy) {
    if (vx > 0.0f) return Angle(0.0f);
    if (vx < 0.0f) return Angle(180.0f);
    if (vy > 0.0f) return Angle(90.0f);
    return Angle(270.0f);
}

} // namespace

RandShot::RandShot(float x, float y, float vx, float vy)
    : SimpleShot(axisHeading(vx, vy), kWallKind, x, y) {
    this->vx = vx;
    this->vy = vy;
}

} // namespace Boss3_4Classes

} // namespace Qor
