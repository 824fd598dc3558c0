// The final boss's sixth phase: a ring every 5 steps, each turned further, of bullets that each
// send one bullet back, which bursts into a ring with one gap.
#pragma once

#include "game/bosses/boss3/Boss3Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss3_6 final : public Boss3Base {
public:
    Boss3_6(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void ring(float turn);
};

namespace Boss3_6Classes {

class DivShot final : public SimpleShot {
public:
    // Kind 74, flying at 2.5 along heading.
    DivShot(const Angle& heading, float x, float y);

    // The move; at age 110, still alive, one DivShot2 turned 210 degrees from its heading.
    void Update() override;
};

class DivShot2 final : public SimpleShot {
public:
    // Kind 68, flying at 2.5 along heading.
    DivShot2(const Angle& heading, float x, float y);

    // The move; at age 50, still alive, d + 3 pending shots over d + 4 places, turned by the
    // play screen's frame counter.
    void Update() override;
};

} // namespace Boss3_6Classes

} // namespace Qor
