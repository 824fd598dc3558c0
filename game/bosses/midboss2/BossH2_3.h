// The stage-2 mid-boss's third phase: eight slowing bullets that burst into rings of slowing
// bullets, each of which bursts again into a ring of small ones.
#pragma once

#include "game/bosses/midboss2/BossH2Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace BossH2_3Classes {

// Slows from 4.2 by 0.06 a step; at age 40 it splits into DivShot1s held back 15 steps, one of
// them along its own line.
class DivShot0 final : public AngleShot {
public:
    DivShot0(Angle& heading, float x, float y);
    void Update() override;
};

// Slows as DivShot0; at age 40 in play it bursts into a ring of small bullets at a drawn
// offset.
class DivShot1 final : public AngleShot {
public:
    DivShot1(Angle& heading, float x, float y);
    void Update() override;
};

} // namespace BossH2_3Classes

class BossH2_3 final : public BossH2Base {
public:
    BossH2_3(float x, float y, ImagePtr pumpkin, ImagePtr backdrop);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
