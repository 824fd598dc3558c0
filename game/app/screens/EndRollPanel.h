// The staff roll after the last stage of a live run: the ending music once, four credits and a
// closing line, then the run handed to the filing screen.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"

namespace Qor {

class GamePanel;

class EndRollPanel : public Vesk::Game::Panel {
public:
    // Updates of the roll; it cannot be skipped.
    static constexpr int32_t kFrames = 1200;

    // Starts the ending music and marks it heard in the music room.
    explicit EndRollPanel(GamePanel* game);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    // The run below; closed with every other panel at the end.
    GamePanel* game;
    Vesk::Ptr<Vesk::Game::Image> background;
    Vesk::Ptr<Vesk::Game::Image> sheet;
    int32_t counter = 0;

private:
    void drawClosingLine(Vesk::Game::Graphics2D* graphics);
    void drawCredit(Vesk::Game::Graphics2D* graphics);
};

} // namespace Qor
