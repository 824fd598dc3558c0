// The first half of stage 2: from the white flash in the purple corridor to the mid-boss, with
// spinners, needles, flames and their magic circles, the dark ball, winged eyes and a big eye.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/STGScene.h"

namespace Qor {

class Stage2 : public STGScene {
public:
    Stage2();
    // The opening, the timeline, and the hand-over in its 3901st step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The mid-boss's first phase.
    STGScene* CreateNext() override;

    Vesk::Ptr<Vesk::Game::Image> backdrop;
};

} // namespace Qor
