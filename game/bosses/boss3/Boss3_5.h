// The final boss's fifth phase: two four-armed spirals of fanned shots turning against each
// other, and a swing across the middle every 120 steps.
#pragma once

#include "game/bosses/boss3/Boss3Base.h"

namespace Qor {

class Boss3_5 final : public Boss3Base {
public:
    Boss3_5(float x, float y, ImagePtr sheet, ImagePtr circle1);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void spirals();
};

} // namespace Qor
