// The pause screen over a run: resume, retry, or return to the title.
#pragma once

#include "game/app/screens/PlayMenuPanel.h"

namespace Qor {

class PausePanel : public PlayMenuPanel {
public:
    explicit PausePanel(GamePanel* game);
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

private:
    void Choose(int32_t entry) override;
};

} // namespace Qor
