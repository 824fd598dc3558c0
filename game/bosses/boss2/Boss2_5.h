// The stage-2 boss's fifth phase: point items, then rings that run down to a stop, wait, and
// leave again along their headings, in two sets turning apart.
#pragma once

#include "game/bosses/boss2/Boss2Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class Boss2_5 final : public Boss2Base {
public:
    // The handed record is dropped: every phase draws from its own.
    Boss2_5(float x, float y, RecordPtr handed);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

namespace Boss2_5Classes {

// Fired at 4, slowed by 0.1 a step to a standstill; at age 60 it sets off again from 0 at 0.13 a
// step up to 3.1 / 3.5 / 4.2.
class StopShot final : public AngleShot {
public:
    StopShot(Angle& heading, float x, float y);
    void Update() override;
};

} // namespace Boss2_5Classes

} // namespace Qor
