// The stage-2 mid-boss's closing scene: the short closing over the stage-2 corridor, 30 point
// items and a bomb where the pumpkin died, then the second half of stage 2.
#pragma once

#include "game/bosses/FinScene.h"

namespace Qor {

class BossH2_fin final : public FinScene {
public:
    BossH2_fin(float x, float y, ImagePtr backdrop);
    // Finishes in its 53rd step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    STGScene* CreateNext() override;

    ImagePtr backdrop;
};

} // namespace Qor
