// A stand-in first screen until the title screen exists: it reads the archive's directory, as the
// title's images will, and shows the cleared (black) screen until the window is closed.
#pragma once

#include "framework/game/Panel.h"

namespace Qor {

class StartPanel : public Vesk::Game::Panel {
public:
    StartPanel();
    void Update() override {}
    void Draw2D(Vesk::Game::Graphics2D*) override {}
};

} // namespace Qor
