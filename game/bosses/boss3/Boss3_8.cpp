#include "game/bosses/boss3/Boss3_8.h"

#include "game/engine/StateHash.h"

namespace Qor {

namespace Boss3_8Classes {

namespace {

constexpr int32_t kChargeKind = 74;
constexpr int32_t kReturnAge = 200;

// 5 pixels inside the play field's border.
bool atBorder(float x, float y) {
    return x >= 521.0f || x <= 19.0f || y <= 15.0f || y >= 583.0f;
}

} // namespace

chargeShot::chargeShot(const Angle& heading, float x, float y, int32_t turn)
    : SimpleShot(heading, kChargeKind, x, y), turn(turn) {
    vx = 2.0f * this->heading.GetCos();
    vy = 2.0f * this->heading.GetSin();
}

void chargeShot::Update() {
    Shot::Update();
    if (!alive) return;
    if (atBorder(x, y)) vx = vy = 0.0f;
    if (frame != kReturnAge) return;
    Angle back(150.0f * float(turn));
    Angle heading = this->heading + back;
    AddAngleShot(heading, 1.2f, kChargeKind, 0, x, y);
    Erase();
}

void chargeShot::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    hash.Add("turn", turn);
}

} // namespace Boss3_8Classes

} // namespace Qor
