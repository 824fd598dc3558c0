// The stage-2 boss's second phase: twelve needles, two on each of six headings, circle it in both
// senses and fire rings; the boss itself only waits.
#pragma once

#include <cstdint>

#include "game/bosses/boss2/Boss2NeedlePhase.h"
#include "game/engine/Angle.h"

namespace Qor {

class Boss2_2 final : public Boss2NeedlePhase {
public:
    // The handed record is dropped: every phase draws from its own.
    Boss2_2(float x, float y, RecordPtr handed);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

namespace Boss2_2Classes {

// Cannot be hit or touched. Circles the current boss ((0, 0) without one) at 1.1 degrees a step,
// back (decreasing headings) when turnsBack is set, 30 pixels out and 2 more each step up to 148.
class Needle1 final : public Boss2Needle {
public:
    Needle1(const Angle& a, bool turnsBack);

    // The move, then from age 60 a ring at every multiple of 60 / 40 / 30, only while alive.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float radius;
    bool turnsBack;

private:
    // Onto the circle about the current boss.
    void place();
};

} // namespace Boss2_2Classes

} // namespace Qor
