// The game's entry: the single-instance check, the error box, the folders, the settings, the
// window and devices, the first screen and the main loop.
#include <windows.h>

#include "framework/core/ErrorCallback.h"
#include "framework/core/Ptr.h"
#include "framework/game/Frame.h"
#include "framework/game/image/ImageSource.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/config/Config.h"
#include "game/app/data/BoxCaption.h"
#include "game/app/startup/IsAnotherInstanceRunning.h"
#include "game/app/data/ShowErrorAndExit.h"
#include "game/app/screens/EndRollPanel.h"
#include "game/app/screens/GameOverPanel.h"
#include "game/app/screens/PausePanel.h"
#include "game/app/screens/ResultPanel.h"
#include "game/app/screens/TitlePanel.h"
#include "game/engine/PlayHooks.h"

namespace {

constexpr wchar_t kTitle[] = L"Karvelle　～Tessmoor～　　ver 1.10";

// A folder that cannot be made is not reported: writing into it later simply fails.
void makeFolder(const wchar_t* name) {
    DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        CreateDirectoryW(name, nullptr);
}

// Pictures are members of data.dat.
Vesk::Ptr<Vesk::InStream> openArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<Qor::ArcInStream>(name.c_str());
}

// The title a run returns to.
Vesk::Ptr<Vesk::Game::Panel> makeTitle() {
    return Vesk::MakePtr<Qor::TitlePanel>(false);
}

Vesk::Ptr<Vesk::Game::Panel> makePause(Qor::GamePanel& game) {
    return Vesk::MakePtr<Qor::PausePanel>(&game);
}

Vesk::Ptr<Vesk::Game::Panel> makeResult(Qor::GamePanel& game) {
    return Vesk::MakePtr<Qor::ResultPanel>(&game);
}

Vesk::Ptr<Vesk::Game::Panel> makeEndRoll(Qor::GamePanel& game) {
    return Vesk::MakePtr<Qor::EndRollPanel>(&game);
}

Vesk::Ptr<Vesk::Game::Panel> makeGameOver(Qor::GamePanel& game) {
    return Vesk::MakePtr<Qor::GameOverPanel>(&game);
}

void applySettings(Vesk::Game::Frame* frame, const Qor::Config& config) {
    frame->iconId = 101;
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->clientWidth = config.width;
    frame->clientHeight = config.height;
    frame->SetWindowed(!config.FullScreen);
    frame->waitForVerticalSync = !config.NonWaitVSync;
    frame->disableDesktopComposition = config.DisableAero != 0;
    frame->title = kTitle;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int showCommand) {
    if (Qor::IsAnotherInstanceRunning()) {
        MessageBoxW(nullptr, L"2つ以上は起動できません。", Qor::kBoxCaption, MB_OK);
        return 0;
    }
    Vesk::ErrorCallback = Qor::ShowErrorAndExit;
    Vesk::Game::ImageSource = openArchiveImage;
    Qor::playHooks.makeTitle = makeTitle;
    Qor::playHooks.makePause = makePause;
    Qor::playHooks.makeResult = makeResult;
    Qor::playHooks.makeEndRoll = makeEndRoll;
    Qor::playHooks.makeGameOver = makeGameOver;
    makeFolder(L"replay");
    makeFolder(L"シナリオ");
    Qor::Config& config = Qor::Config::GetInstance();
    if (config.AskWindowMode)
        config.FullScreen = MessageBoxW(nullptr, L"フルスクリーンモードで実行しますか？",
                                        Qor::kBoxCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    applySettings(frame, config);
    frame->Initialize(showCommand);
    frame->AddPanel(Vesk::MakePtr<Qor::TitlePanel>(true));
    Vesk::Game::SoundManager* sound = Vesk::Game::SoundManager::GetInstance();
    sound->SetBGMVolume(float(config.BGM) * 0.01f);
    sound->SetSEVolume(float(config.SE) * 0.01f);
    frame->Run();
    return 0;
}
