// The final boss's eighth phase: every 50 steps a ring whose speeds swell and shrink around the
// circle like a ten-lobed flower, each ring of the next kind; every second ring on NORMAL a plain
// one, every fourth on HARD a burst from the middle of the field whose bullets wait at its border
// and shoot back.
#pragma once

#include <cstdint>

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss3_8 final : public Boss3Base {
public:
    Boss3_8(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void flower(float turn, float lobes, int32_t kind);
    void charges();
    void plainRing();
};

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
