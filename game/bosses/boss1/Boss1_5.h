// The stage-1 boss's fifth phase: it drops an extra life, then sprays single bullets in random
// directions, more on higher difficulties, gliding sideways every 80 steps.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"

namespace Qor {

class Boss1_5 : public Boss1Base {
public:
    Boss1_5(float x, float y, ImagePtr sheet, ImagePtr sky);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void volley(int32_t& shotSound);
    void glide();
};

} // namespace Qor
