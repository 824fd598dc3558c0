// The stage-2 mid-boss's last phase: eight knife-layers thrown around the player drop knives
// along their paths; every knife of a throw spins up and fires at the player in the same step.
#pragma once

#include <cstdint>

#include "game/bosses/midboss2/BossH2Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace BossH2_4Classes {

// Flies straight, counting down from 200 with no floor, and lays a knife holding the count
// every few steps of age up to 160.
class SetKnife final : public AngleShot {
public:
    SetKnife(Angle& heading, float x, float y);
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t countdown = 200;
};

// A motionless knife: it spins for the last 40 steps of its count and at 0 fires one bullet at
// the player and goes.
class PutKnife final : public AngleShot {
public:
    PutKnife(Angle heading, int32_t countdown, float x, float y);
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t countdown;
};

} // namespace BossH2_4Classes

class BossH2_4 final : public BossH2Base {
public:
    BossH2_4(float x, float y, ImagePtr pumpkin, ImagePtr backdrop);
    void Run() noexcept override;
    // The closing scene.
    STGScene* CreateNext() override;
};

} // namespace Qor
