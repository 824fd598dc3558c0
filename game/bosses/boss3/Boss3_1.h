// The final boss's first phase. For now a stand-in that ends in its first step and hands over to
// the end of the run.
#pragma once

#include "game/engine/BossScene.h"

namespace Qor {

class Boss3_1 : public BossScene {
public:
    Boss3_1();
    void Run() noexcept override;
    void DrawBoss(Vesk::Game::Graphics2D*) override {}
    STGScene* CreateNext() override;
};

} // namespace Qor
