// The final boss's second phase: it stays home and lays lines of hanging bullets across the whole
// field, one a step, in rows, columns and two ways of diagonals; each bullet drifts off slowly in
// its own direction after a while.
#pragma once

#include <cstdint>

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss3_2 final : public Boss3Base {
public:
    Boss3_2(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    // One of the four layouts, 1 to 4: three sweeps of n bullets.
    void layout(int32_t which, int32_t n);
};

namespace Boss3_2Classes {

// Hangs still, drawn pointing down, until age 80, then drifts at 1 pixel a step along drift.
class degShot final : public SimpleShot {
public:
    // drift: degrees.
    degShot(float x, float y, float drift);

    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float drift;
};

} // namespace Boss3_2Classes

} // namespace Qor
