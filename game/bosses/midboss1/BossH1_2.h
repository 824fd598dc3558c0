// The stage-1 mid-boss's second phase: concentric rings, and a slow bullet aimed at the player
// that bursts into a random spray, late when the player stood low.
#pragma once

#include <cstdint>

#include "game/bosses/midboss1/BossH1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class BossH1_2 final : public BossH1Base {
public:
    BossH1_2(float x, float y, ImagePtr eye, ImagePtr sky);
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

namespace BossH1_2Classes {

class Explode final : public SimpleShot {
public:
    // Flies along heading at 2.7; burstMode 1 bursts at age 110, 0 at age 56.
    Explode(Angle heading, float x, float y, int32_t burstMode);

    // The move, then, still alive at its burst age, the spray and its own erase.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    int32_t burstMode;
};

} // namespace BossH1_2Classes

} // namespace Qor
