// The stage-2 mid-boss's closing scene: the pumpkin bursts where it died, leaving point items
// and a bomb, and the stage's second half follows.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/STGScene.h"

namespace Qor {

class BossH2_fin : public STGScene {
public:
    BossH2_fin(float x, float y, Vesk::Ptr<Vesk::Game::Image> backdrop);
    void Run() noexcept override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The second half of stage 2.
    STGScene* CreateNext() override;

    Vesk::Ptr<Vesk::Game::Image> backdrop;
};

} // namespace Qor
