// The stage-1 boss's first phase. For now a stand-in that ends in its first step and hands over to
// the stage clear.
#pragma once

#include "game/engine/BossScene.h"

namespace Qor {

class Boss1_1 : public BossScene {
public:
    Boss1_1();
    void Run() noexcept override;
    void DrawBoss(Vesk::Game::Graphics2D*) override {}
    STGScene* CreateNext() override;
};

} // namespace Qor
