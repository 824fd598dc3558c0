// The input word of a step: from the keys, pad buttons and stick in live play, recorded for the
// stage until a continue; read back from a replay file in playback.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dinput.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "PlayTestSupport.h"
#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "game/app/config/Config.h"
#include "game/app/saves/ReplayData.h"
#include "tests/framework/game/input/InputTesting.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace {

using namespace PlayTesting;

class GamePanelInputTest : public RunTest {
protected:
    void TearDown() override {
        config = saved;
        ScreenTesting::ReleaseInput();
        RunTest::TearDown();
    }

    Qor::Config& config = Qor::Config::GetInstance();
    const Qor::Config saved = Qor::Config::GetInstance();
};

struct LiveCase {
    const char* name;
    std::vector<int> keys;
    std::vector<int> buttons;
    float stickX, stickY;
    int32_t threshold;
    Qor::InputWord word;
};

const float kStep = std::ldexp(1.0f, -15);

const LiveCase kLiveCases[] = {
    {"nothing", {}, {}, 0, 0, 300, 0},
    {"Z: shot", {DIK_Z}, {}, 0, 0, 300, Qor::kInputShot},
    {"Shift: slow", {DIK_LSHIFT}, {}, 0, 0, 300, Qor::kInputSlow},
    {"X: bomb", {DIK_X}, {}, 0, 0, 300, Qor::kInputBomb},
    {"Left", {DIK_LEFT}, {}, 0, 0, 300, Qor::kInputLeft},
    {"Up", {DIK_UP}, {}, 0, 0, 300, Qor::kInputUp},
    {"Right", {DIK_RIGHT}, {}, 0, 0, 300, Qor::kInputRight},
    {"Down", {DIK_DOWN}, {}, 0, 0, 300, Qor::kInputDown},
    {"Escape and Return add nothing", {DIK_ESCAPE, DIK_RETURN}, {}, 0, 0, 300, 0},
    {"every key",
     {DIK_Z, DIK_LSHIFT, DIK_X, DIK_LEFT, DIK_UP, DIK_RIGHT, DIK_DOWN},
     {},
     0,
     0,
     300,
     Qor::kInputMask},
    {"one button as shot and slow", {}, {5}, 0, 0, 300, Qor::kInputShot | Qor::kInputSlow},
    {"the bomb button", {}, {7}, 0, 0, 300, Qor::kInputBomb},
    {"a button of no role", {}, {9}, 0, 0, 300, 0},
    {"0.3 at 300 stays inside", {}, {}, 0.3f, 0, 300, 0},
    {"0.31 at 300: right", {}, {}, 0.31f, 0, 300, Qor::kInputRight},
    {"-0.31 at 300: left", {}, {}, -0.31f, 0, 300, Qor::kInputLeft},
    {"y 0.31 at 300: down", {}, {}, 0, 0.31f, 300, Qor::kInputDown},
    {"y -0.31 at 300: up", {}, {}, 0, -0.31f, 300, Qor::kInputUp},
    {"9830 steps at 300 stay inside", {}, {}, 9830 * kStep, 0, 300, 0},
    {"9831 steps at 300: right", {}, {}, 9831 * kStep, 0, 300, Qor::kInputRight},
    {"full deflection at 1000 stays inside", {}, {}, 1.0f, -1.0f, 1000, 0},
    {"one step at 0: right", {}, {}, kStep, 0, 0, Qor::kInputRight},
    {"Left with the stick right: both",
     {DIK_LEFT},
     {},
     0.9f,
     0,
     300,
     Qor::kInputLeft | Qor::kInputRight},
    {"Down with the stick up: both",
     {DIK_DOWN},
     {},
     0,
     -0.9f,
     300,
     Qor::kInputDown | Qor::kInputUp},
};

TEST_F(GamePanelInputTest, LiveWordsFromKeysButtonsAndStick) {
    config.shot = 5;
    config.slow = 5;
    config.bomb = 7;
    Vesk::Game::Joystick* pad = Vesk::Game::Joystick::GetInstance();
    for (const LiveCase& c : kLiveCases) {
        ScreenTesting::ReleaseInput();
        ScreenTesting::HoldKeys(c.keys);
        for (int button : c.buttons)
            pad->current[button] = 0x80;
        pad->x = c.stickX;
        pad->y = c.stickY;
        config.Threshold = c.threshold;
        const Qor::InputWord before = run->curInput;
        run->UpdateInput();
        EXPECT_EQ(run->curInput, c.word) << c.name;
        EXPECT_EQ(run->prevInput, before) << c.name;
    }
}

// The keyboard folds right Shift into the left one; the play screen reads only the left.
TEST_F(GamePanelInputTest, RightShiftThroughTheKeyboardGivesSlow) {
    InputTesting::SetFocus(true);
    Vesk::Game::Keyboard* keyboard = Vesk::Game::Keyboard::GetInstance();
    const HWND window = Vesk::Game::Frame::GetInstance()->window;
    PlatformTest::PostKeyPosition(window, SDL_SCANCODE_RSHIFT, true);
    InputTesting::PumpFrameMessages();
    keyboard->Update();
    run->UpdateInput();
    EXPECT_EQ(run->curInput, Qor::kInputSlow);
    PlatformTest::PostKeyPosition(window, SDL_SCANCODE_RSHIFT, false);
    InputTesting::PumpFrameMessages();
    keyboard->Update();
    run->UpdateInput();
    EXPECT_EQ(run->curInput, 0u);
}

TEST_F(GamePanelInputTest, WordsGoToTheStageSectionUntilAContinue) {
    run->stage = 1;
    ScreenTesting::HoldKeys({DIK_Z});
    run->UpdateInput();
    ScreenTesting::HoldKeys({DIK_LEFT, DIK_UP});
    run->UpdateInput();
    const Qor::InputRecord want = {{}, {Qor::kInputShot, Qor::kInputLeft | Qor::kInputUp}, {}};
    EXPECT_EQ(run->inputRecord, want);

    run->Continue();
    ScreenTesting::HoldKeys({DIK_X});
    run->UpdateInput();
    EXPECT_EQ(run->curInput, Qor::kInputBomb) << "the run is still played";
    EXPECT_EQ(run->inputRecord, want) << "but no longer recorded";
    EXPECT_TRUE(run->GetRecordedInputs().empty());
}

class GamePanelPlaybackTest : public PlayTest {
protected:
    void TearDown() override {
        std::filesystem::remove("rep_input.dat");
        PlayTest::TearDown();
    }

    // A replay of the record, through its file.
    Vesk::Ptr<Qor::GamePanel> playback(const Qor::InputRecord& record) {
        EXPECT_TRUE(Qor::SaveReplay(L"rep_input.dat", 0, 0, 1, L"input", 0, record));
        return Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_input.dat"));
    }

    Qor::InputWord wordAt(Qor::GamePanel& game, int32_t stage, int32_t frame) {
        game.stage = stage;
        game.frame = frame;
        game.UpdateInput();
        return game.curInput;
    }
};

// A stage of 2535 steps, an empty one, and a third; then a file of two sections.
TEST_F(GamePanelPlaybackTest, WordsOfTheStageStepAndNothingPastThem) {
    Qor::InputRecord record(3);
    for (uint32_t k = 0; k < 2535; ++k)
        record[0].push_back(k % 128);
    record[0].back() = 0xFFFFFF95u;
    record[2] = {Qor::kInputDown, Qor::kInputUp};
    Vesk::Ptr<Qor::GamePanel> run = playback(record);
    Qor::GamePanel& game = *run;
    ASSERT_TRUE(game.replayData);
    EXPECT_FALSE(game.replayData->sectionsRead) << "read at the first step";

    ScreenTesting::HoldKeys({DIK_Z, DIK_LEFT, DIK_LSHIFT});
    EXPECT_EQ(wordAt(game, 0, 0), 0u) << "held keys play no part";
    EXPECT_TRUE(game.replayData->sectionsRead);
    EXPECT_EQ(wordAt(game, 0, 100), 100u);
    EXPECT_EQ(game.prevInput, 0u);
    EXPECT_EQ(wordAt(game, 0, 2534), 0x15u) << "the last word, its bits 0 to 6";
    EXPECT_EQ(wordAt(game, 0, 2535), 0u);
    EXPECT_EQ(wordAt(game, 1, 0), 0u) << "the empty section";
    EXPECT_EQ(wordAt(game, 2, 1), Qor::kInputUp);
    EXPECT_EQ(wordAt(game, 3, 0), 0u) << "a stage the file lacks";

    // Read once: what the record holds now is what plays.
    game.replayData->sections[0][7] = Qor::kInputBomb;
    EXPECT_EQ(wordAt(game, 0, 7), Qor::kInputBomb);
    for (const Qor::InputSection& section : game.inputRecord)
        EXPECT_TRUE(section.empty()) << "playback records nothing";

    Vesk::Ptr<Qor::GamePanel> shortRun = playback(Qor::InputRecord{{1, 2}, {3}});
    EXPECT_EQ(wordAt(*shortRun, 1, 0), 3u);
    EXPECT_EQ(wordAt(*shortRun, 2, 0), 0u) << "the third section of a two-section file";
}

} // namespace
