// The stage-2 mid-boss's first phase. For now a stand-in that ends in its first step and hands over
// to the second half of stage 2.
#pragma once

#include "game/engine/BossScene.h"

namespace Qor {

class BossH2_1 : public BossScene {
public:
    BossH2_1();
    void Run() noexcept override;
    void DrawBoss(Vesk::Game::Graphics2D*) override {}
    STGScene* CreateNext() override;
};

} // namespace Qor
