// The test build of the game: Karvelle's start-up with options for the whole-program tests.
//   --play <ship> <difficulty>  starts a run at once in place of the title
//   --stages showcase           every stage is the showcase of tests/game/engine
//   --stages clear              every stage spawns nothing and ends after kClearSteps steps
//   --stages hostile            every stage keeps an enemy no shot harms on the ship
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "game/app/screens/TitlePanel.h"
#include "game/app/startup/Startup.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/STGScene.h"
#include "tests/game/engine/ShowcaseStage.h"

namespace {

constexpr int kClearSteps = 60;

class ClearStage : public Qor::STGScene {
public:
    void Run() noexcept override {
        Wait(kClearSteps - 1);
        Finish();
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

Qor::STGScene* makeClearStage(int) {
    return new ClearStage;
}

bool play = false;
int ship = 0;
int difficulty = 0;

Vesk::Ptr<Vesk::Game::Panel> makeFirstPanel() {
    if (play) return Vesk::MakePtr<Qor::GamePanel>(ship, difficulty);
    return Vesk::MakePtr<Qor::TitlePanel>(true);
}

// False, with the reason on standard error, for anything it does not know.
bool readOptions(const std::wstring& commandLine) {
    std::wistringstream in(commandLine);
    std::wstring option;
    while (in >> option) {
        std::wstring stages;
        if (option == L"--play" && in >> ship >> difficulty) {
            play = true;
        } else if (option == L"--stages" && in >> stages && stages == L"showcase") {
            Qor::playHooks.makeStage = Showcase::MakeStage;
        } else if (stages == L"hostile") {
            Qor::playHooks.makeStage = Showcase::MakeHostileStage;
        } else if (stages == L"clear") {
            Qor::playHooks.makeStage = makeClearStage;
        } else {
            std::fputs("usage: KarvelleTest [--play <ship> <difficulty>] "
                       "[--stages showcase|hostile|clear]\n",
                       stderr);
            return false;
        }
    }
    return true;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int showCommand) {
    Qor::FillPlayHooks();
    if (!readOptions(commandLine ? commandLine : L"")) return 2;
    return Qor::RunGame(showCommand, makeFirstPanel);
}
