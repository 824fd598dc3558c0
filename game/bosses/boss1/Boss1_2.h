// The stage-1 boss's second phase: it sways across the field firing two slanted streams into a
// rain of bullets falling from above, with an aimed ring on HARD.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss1_2Classes {

// A drop falling straight down from above the field.
class RainFall : public SimpleShot {
public:
    RainFall(float x, float y, float speed);
};

} // namespace Boss1_2Classes

class Boss1_2 : public Boss1Base {
public:
    Boss1_2(float x, float y, ImagePtr sheet, ImagePtr sky);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    // shotSound: volleys since the last stream sound.
    void streams(int32_t& shotSound);
    void rain(int32_t& dropSound);
    void aimedRing();
};

} // namespace Qor
