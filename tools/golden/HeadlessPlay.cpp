/*
 * Lets a program step the game without a graphics device, feeding it key states frame by frame.
 * The constructor makes a scratch folder with the archive in it and redirects process-wide
 * settings; after that a panel is put on the frame, advanced, and asked how its run stands. Frame
 * and keyboard are single shared instances, so one process plays one run at a time.
 */
#include "tools/golden/HeadlessPlay.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/image/ImageSource.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/startup/Startup.h"
#include "game/engine/Player.h"
#include "game/engine/PlayHooks.h"
#include "wcharconv.h"

namespace Golden {

namespace fs = std::filesystem;

namespace {

Vesk::Ptr<Vesk::InStream> openArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<Qor::ArcInStream>(name.c_str());
}

// A fatal error of the game ends the program with its message.
void failLoudly(const wchar_t* message) {
    std::fprintf(stderr, "error: %s\n", WideText::ToUtf8(message).c_str());
    std::fflush(stderr);
    // _exit skips exit handlers and static destructors, so a forked copy that fails here runs none
    // of its parent's cleanup.
    _exit(2);
}

} // namespace

const char* EndName(End end) {
    switch (end) {
    case End::Playing:
        return "playing";
    case End::StaffRoll:
        return "staff roll";
    case End::GameOver:
        return "game over";
    case End::Title:
        return "title";
    }
    return "";
}

HeadlessPlay::HeadlessPlay(const fs::path& dataDat) {
    std::error_code error;
    dir = fs::temp_directory_path() / ("karvelle-golden-" + std::to_string(::getpid()));
    // A leftover folder must go first: create_directories returns false for one that already
    // exists, which the next test takes as failure.
    fs::remove_all(dir, error);
    if (!fs::create_directories(dir, error) || !fs::copy_file(dataDat, dir / "data.dat", error)) {
        std::fprintf(stderr, "cannot set up %s with %s: %s\n", dir.c_str(), dataDat.c_str(),
                     error.message().c_str());
        return;
    }
    // Relative paths resolve in the scratch folder from here on, so callers make theirs absolute
    // beforehand; dataDat has already been copied.
    fs::current_path(dir);
    Vesk::ErrorCallback = failLoudly;
    Vesk::Game::ImageSource = openArchiveImage;
    // No device: pictures are read and measured, never made into textures.
    Vesk::Game::Graphics::GetInstance()->deviceLost = true;
    Qor::soundMuted = true;
    Qor::FillPlayHooks();
    ok = true;
}

// Stays in the removed folder: what the program writes at exit (the settings, the music room's
// record) then goes nowhere.
HeadlessPlay::~HeadlessPlay() {
    Vesk::Game::Frame::GetInstance()->panels.clear();
    std::error_code error;
    fs::remove_all(dir, error);
}

void Start(const Vesk::Ptr<Qor::GamePanel>& game) {
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->panels.clear();
    frame->AddPanel(game);
}

void RunFrame(const uint8_t* keysDown) {
    Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    // Saved before the new keys arrive, so a key pressed this frame is up in previous and down in
    // current; held for a second frame, it is down in both.
    std::memcpy(k->previous, k->current, sizeof k->current);
    if (keysDown)
        std::memcpy(k->current, keysDown, sizeof k->current);
    else
        std::memset(k->current, 0, sizeof k->current);
    Vesk::Game::Frame::GetInstance()->UpdatePanels();
}

End EndOf(const Qor::GamePanel& game) {
    const Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    bool onFrame = false;
    for (const auto& panel : frame->panels)
        onFrame = onFrame || panel.Get() == &game;
    // Tested first, so passing the last stage counts as the staff roll even if the panel has left
    // the frame. Lives of 0 still play on; -1 is game over.
    if (game.stage >= Qor::GamePanel::kStages) return End::StaffRoll;
    if (game.player && game.player->lives < 0) return End::GameOver;
    return onFrame ? End::Playing : End::Title;
}

} // namespace Golden
