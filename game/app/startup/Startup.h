// The game's start-up, shared by Karvelle and its test build: the single-instance check, the
// error box, the folders, the settings, the window and devices, the first screen and the loop.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"

namespace Qor {

// The play hooks the game fills: what a run pushes and the title it returns to. A test build
// replaces entries after this.
void FillPlayHooks();

// Runs the game to its end and gives the exit code. firstPanel is made once the window and the
// devices stand, and is the first screen.
int RunGame(int showCommand, Vesk::Ptr<Vesk::Game::Panel> (*firstPanel)());

} // namespace Qor
