// The game's entry: the start-up with the title as its first screen.
#include <windows.h>

#include "game/app/screens/TitlePanel.h"
#include "game/app/startup/Startup.h"

namespace {

Vesk::Ptr<Vesk::Game::Panel> makeOpeningTitle() {
    return Vesk::MakePtr<Qor::TitlePanel>(true);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int showCommand) {
    Qor::FillPlayHooks();
    return Qor::RunGame(showCommand, makeOpeningTitle);
}
