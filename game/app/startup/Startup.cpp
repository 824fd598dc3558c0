/*
 * Brings the game up in a fixed order and then stays in the frame's loop until it ends. RunGame
 * first refuses a second copy, then installs the error and image callbacks, makes the folders,
 * settles the window mode, and only then initializes the frame and asks for the first panel.
 * FillPlayHooks is a separate call, made by the entry point before RunGame, which gives the engine
 * the functions that build stages and screens.
 */
#include "game/app/startup/Startup.h"

#include <windows.h>

#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"
#include "framework/game/image/ImageSource.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/config/Config.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/data/BoxCaption.h"
#include "game/app/data/ShowErrorAndExit.h"
#include "game/app/screens/EndRollPanel.h"
#include "game/app/screens/GameOverPanel.h"
#include "game/app/screens/PausePanel.h"
#include "game/app/screens/ResultPanel.h"
#include "game/app/screens/TitlePanel.h"
#include "game/app/startup/IsAnotherInstanceRunning.h"
#include "game/engine/PlayHooks.h"
#include "game/stages/MakeStage.h"

namespace Qor {

namespace {

constexpr wchar_t kTitle[] = L"Karvelle　～Tessmoor～　　ver 1.10";

// A folder that cannot be made is not reported: writing into it later simply fails.
void makeFolder(const wchar_t* name) {
    DWORD attributes = GetFileAttributesW(name);
    // A plain file of the same name also leads to the create call, which then fails and leaves the
    // file alone.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        CreateDirectoryW(name, nullptr);
}

// Pictures are members of data.dat.
Vesk::Ptr<Vesk::InStream> openArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<ArcInStream>(name.c_str());
}

// The title a run returns to.
Vesk::Ptr<Vesk::Game::Panel> makeTitle() {
    // false skips the opening, so this title starts its music in its constructor, unlike the one
    // made at launch.
    return Vesk::MakePtr<TitlePanel>(false);
}

// The screens a run pushes over itself, each told the run.
template <class Screen> Vesk::Ptr<Vesk::Game::Panel> makeOver(GamePanel& game) {
    // Each instance is an ordinary function of the same signature, so the hooks can hold it as it
    // is.
    return Vesk::MakePtr<Screen>(&game);
}

// The drawing space stays 800 by 600, the coordinates the screens use, whatever client size the
// settings give.
void applySettings(Vesk::Game::Frame* frame, const Config& config) {
    frame->iconId = 101;
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->clientWidth = config.width;
    frame->clientHeight = config.height;
    // FullScreen and NonWaitVSync are stored the other way round from what the frame expects, so
    // both are negated.
    frame->SetWindowed(!config.FullScreen);
    frame->waitForVerticalSync = !config.NonWaitVSync;
    frame->disableDesktopComposition = config.DisableAero != 0;
    frame->title = kTitle;
}

} // namespace

void FillPlayHooks() {
    playHooks.makeStage = MakeStage;
    playHooks.makeTitle = makeTitle;
    playHooks.makePause = makeOver<PausePanel>;
    playHooks.makeResult = makeOver<ResultPanel>;
    playHooks.makeEndRoll = makeOver<EndRollPanel>;
    playHooks.makeGameOver = makeOver<GameOverPanel>;
}

int RunGame(int showCommand, Vesk::Ptr<Vesk::Game::Panel> (*firstPanel)()) {
    // Comes before everything else, so a refused start makes no folders and opens no window. It
    // still exits with code 0.
    if (IsAnotherInstanceRunning()) {
        MessageBoxW(nullptr, L"2つ以上は起動できません。", kBoxCaption, MB_OK);
        return 0;
    }
    // Both callbacks must stand before the first panel is made, because screens create their
    // images in their constructors.
    Vesk::ErrorCallback = ShowErrorAndExit;
    Vesk::Game::ImageSource = openArchiveImage;
    makeFolder(L"replay");
    makeFolder(L"シナリオ");
    Config& config = Config::GetInstance();
    // The answer replaces the stored FullScreen value, so the question has to come before
    // applySettings reads it.
    if (config.AskWindowMode)
        config.FullScreen = MessageBoxW(nullptr, L"フルスクリーンモードで実行しますか？",
                                        kBoxCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    applySettings(frame, config);
    frame->Initialize(showCommand);
    frame->AddPanel(firstPanel());
    Vesk::Game::SoundManager* sound = Vesk::Game::SoundManager::GetInstance();
    // The settings are percentages: 80 becomes 0.8. The opening title plays nothing in its
    // constructor, so its music starts with the volume already set.
    sound->SetBGMVolume(float(config.BGM) * 0.01f);
    sound->SetSEVolume(float(config.SE) * 0.01f);
    frame->Run();
    return 0;
}

} // namespace Qor
