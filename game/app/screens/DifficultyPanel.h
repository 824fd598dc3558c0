// The difficulty screen, opened by the title's start entry; its choice opens the ship screen.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/screens/TitlePanel.h"

namespace Qor {

class TitlePanel::DifficultyPanel : public BackEffectPanel {
public:
    // parent is told when this screen backs out; it outlives the screen.
    explicit DifficultyPanel(TitlePanel* parent);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;
    // The ship screen backed out: this screen slides back in from the left.
    void OnBack() override;

    TitlePanel* parent;
    Vesk::Ptr<Vesk::Game::Image> characterSheet;
    // 0 EASY, 1 NORMAL, 2 HARD.
    int32_t cursor = 1;
    ScreenFade fade;
    // 1 once the last movement was backwards: the slides turn round and the fade-out closes the
    // screen; 0 while it waits under the ship screen.
    uint8_t backFlag = 0;
};

} // namespace Qor
