// The game-over screen over a live run whose last life went: continue, retry, or quit.
#pragma once

#include "game/app/screens/PlayMenuPanel.h"

namespace Qor {

class GameOverPanel : public PlayMenuPanel {
public:
    static constexpr int32_t kDelay = 140;

    explicit GameOverPanel(GamePanel* game);
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

private:
    // A result screen pushed in the same step lies over this one: its menu waits for it.
    bool ReadsMenu() override;
    void Choose(int32_t entry) override;
    void drawBanner(Vesk::Game::Graphics2D* graphics);
};

} // namespace Qor
