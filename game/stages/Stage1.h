// The first half of stage 1: from the white flash over the night sky to the mid-boss, with the
// enemies and bullets of that half.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/STGScene.h"

namespace Qor {

class Stage1 : public STGScene {
public:
    Stage1();
    // The opening, the timeline, and the hand-over in its 2536th step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The mid-boss's first phase.
    STGScene* CreateNext() override;

    // Released clouds first.
    Vesk::Ptr<Vesk::Game::Image> sky;
    Vesk::Ptr<Vesk::Game::Image> clouds;
};

} // namespace Qor
