// The stage-1 mid-boss's first phase. For now a stand-in that ends in its first step and hands over
// to the second half of stage 1.
#pragma once

#include "game/engine/BossScene.h"

namespace Qor {

class BossH1_1 : public BossScene {
public:
    BossH1_1();
    void Run() noexcept override;
    void DrawBoss(Vesk::Game::Graphics2D*) override {}
    STGScene* CreateNext() override;
};

} // namespace Qor
