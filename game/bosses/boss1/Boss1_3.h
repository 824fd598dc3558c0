// The stage-1 boss's third phase: fans of shots that burst into wide sprays, whose bullets split
// once more, between random moves.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss1_3Classes {

// Bursts at age 20 into 22 DivShot2 from 3 to 63 degrees either side.
class DivShot1 : public SimpleShot {
public:
    DivShot1(const Angle& heading, float x, float y);
    void Update() override;
};

// Splits at age 40 into a pair 45 degrees either side.
class DivShot2 : public SimpleShot {
public:
    DivShot2(const Angle& heading, float x, float y);
    void Update() override;
};

} // namespace Boss1_3Classes

class Boss1_3 : public Boss1Base {
public:
    Boss1_3(float x, float y, ImagePtr sheet, ImagePtr sky);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
