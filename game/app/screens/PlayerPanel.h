// The ship screen, over the difficulty screen; its choice ends the title scene and starts a run.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/screens/TitlePanel.h"

namespace Qor {

class TitlePanel::PlayerPanel : public Vesk::Game::Panel {
public:
    // parent is told when this screen backs out; it outlives the screen.
    PlayerPanel(BackEffectPanel* parent, int difficulty);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    BackEffectPanel* parent;
    Vesk::Ptr<Vesk::Game::Image> characterSheet;
    // Handed on to the run.
    int32_t difficulty;
    // Ship 0..2.
    int32_t cursor = 0;
    ScreenFade fade;
};

} // namespace Qor
