// The screens' tests: one Frame on the headless display, run in a scratch folder holding the
// generated data.dat, the keyboard fed frame by frame, and a log of the sounds started.
#pragma once

#include <gtest/gtest.h>

#include <dinput.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/game/Frame.h"
#include "framework/game/image/ImageSource.h"
#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/data/SoundHelpers.h"
#include "wcharconv.h"

namespace ScreenTesting {

namespace fs = std::filesystem;

inline std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

inline void RecordSound(const wchar_t* file) {
    Sounds().push_back(WideText::ToUtf8(file));
}

inline Vesk::Ptr<Vesk::InStream> OpenArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<Qor::ArcInStream>(name.c_str());
}

class ScreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("karvelle-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
        fs::current_path(dir);
        Vesk::Game::ImageSource = OpenArchiveImage;
        Qor::soundWatcher = RecordSound;
        Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
        frame->logicalWidth = 800;
        frame->logicalHeight = 600;
        frame->title = L"Screen test";
        frame->Initialize(SW_SHOWDEFAULT);
    }
    // The settings written at exit go to the build folder, not the removed scratch folder.
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(dir);
    }

    fs::path home;
    fs::path dir;
};

// One frame of held keys: what was held last frame becomes the previous state.
inline void HoldKeys(const std::vector<int>& keys) {
    Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    std::memcpy(k->previous, k->current, sizeof k->current);
    std::memset(k->current, 0, sizeof k->current);
    for (int key : keys)
        k->current[key] = 0x80;
}

inline void ReleaseInput() {
    Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    std::memset(k->previous, 0, sizeof k->previous);
    std::memset(k->current, 0, sizeof k->current);
    Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    std::memset(j->previous, 0, sizeof j->previous);
    std::memset(j->current, 0, sizeof j->current);
    j->x = j->y = 0.0f;
}

// Frames of recorded keys, separated by spaces: U D L (Left) G (Right) X Z R (Return)
// E (Escape), "." for none; letters together are held in the same frame, and a count before a
// word repeats that frame ("28." is 28 frames of nothing).
inline std::vector<std::vector<int>> FramesOf(const std::string& script) {
    static const struct {
        char letter;
        int key;
    } kKeys[] = {{'U', DIK_UP}, {'D', DIK_DOWN}, {'L', DIK_LEFT},   {'G', DIK_RIGHT},
                 {'X', DIK_X},  {'Z', DIK_Z},    {'R', DIK_RETURN}, {'E', DIK_ESCAPE}};
    std::vector<std::vector<int>> frames;
    std::istringstream words(script);
    for (std::string word; words >> word;) {
        size_t letters = 0;
        while (letters < word.size() && std::isdigit(static_cast<unsigned char>(word[letters])))
            ++letters;
        const int repeat = letters > 0 ? std::stoi(word.substr(0, letters)) : 1;
        std::vector<int> keys;
        for (char c : word.substr(letters))
            for (const auto& k : kKeys)
                if (k.letter == c) keys.push_back(k.key);
        frames.insert(frames.end(), size_t(repeat), keys);
    }
    return frames;
}

} // namespace ScreenTesting
