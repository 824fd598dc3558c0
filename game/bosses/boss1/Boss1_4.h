// The stage-1 boss's fourth phase: from the middle of the field it sprays bullets that may come
// to rest at age 100, broken by long aimed bursts.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss1_4Classes {

// At age 100, four times in ten it leaves a resting bullet in its place.
class HalfStopShot : public SimpleShot {
public:
    HalfStopShot(const Angle& heading, float speed, float x, float y);
    void Update() override;
};

} // namespace Boss1_4Classes

class Boss1_4 : public Boss1Base {
public:
    Boss1_4(float x, float y, ImagePtr sheet, ImagePtr sky);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void spray();
    void burst();
};

} // namespace Qor
