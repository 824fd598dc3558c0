// The stage-2 mid-boss's first phase: the pumpkin sinks into the field and sweeps fans of
// bullets around the player that bounce once off the field's sides.
#pragma once

#include "game/bosses/midboss2/BossH2Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace BossH2_1Classes {

// Replaced by its mirror image, a plain bullet of kind 169, once its centre is past a side.
class BoundShot final : public AngleShot {
public:
    BoundShot(Angle& heading, float speed, float x, float y);
    void Update() override;
};

} // namespace BossH2_1Classes

class BossH2_1 final : public BossH2Base {
public:
    // Above the field, sinking home.
    BossH2_1();
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void fan();
};

} // namespace Qor
