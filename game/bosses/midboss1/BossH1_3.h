// The stage-1 mid-boss's third phase: a ring of turrets that fly out, stop and fire at random
// for the rest of the phase; the script ends once they are placed.
#pragma once

#include "game/bosses/midboss1/BossH1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

class BossH1_3 final : public BossH1Base {
public:
    BossH1_3(float x, float y, ImagePtr eye, ImagePtr sky);
    // Returns after the turret ring; the phase goes on until its hit points are gone.
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

namespace BossH1_3Classes {

// Uncancellable: only a clear of every shot takes it.
class Div final : public SimpleShot {
public:
    // Flies along heading at 2.3.
    Div(Angle heading, float x, float y);

    // The move; stopped at age 60, then one random delayed shot every 16, 12 or 10 steps.
    void Update() override;
};

} // namespace BossH1_3Classes

} // namespace Qor
