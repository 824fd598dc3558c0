// The configuration screen: the rows, the volumes applied to the sound manager at once, the
// window mode applied on leaving, and pad buttons taken from the next press.
#include "game/app/screens/ConfigPanel.h"

#include <dinput.h>

#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/DeviceLostListener.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/config/Config.h"

namespace {

using namespace ScreenTesting;
using Qor::ConfigPanel;
using Vesk::Game::SoundManager;

// Counts lost devices. Constructing one is enough for OnLost to reach it, with no separate
// registration, so it counts from its declaration on.
class LostCounter : public Vesk::Game::DeviceLostListener {
public:
    void OnLost() override { ++losses; }
    void OnReset() override {}
    int losses = 0;
};

class ConfigPanelTest : public SubScreenTest<ConfigPanel> {
protected:
    void SetUp() override {
        // The configuration is one shared object, so its values are copied before the setup
        // changes them, and TearDown puts them back.
        saved = config();
        SubScreenTest::SetUp();
        // 97 and 3 lie off the steps of 5, so a single press meets each limit: 97 + 5 stops at 100
        // and 3 - 5 at 0. The sound manager gets the same volumes below, because the tests compare
        // the two.
        config().BGM = 97;
        config().SE = 3;
        // These make pad button 1 decide and pad button 2 cancel in the tests below.
        config().shot = 1;
        config().bomb = 2;
        sound()->SetBGMVolume(0.97f);
        sound()->SetSEVolume(0.03f);
    }
    void TearDown() override {
        config() = saved;
        SubScreenTest::TearDown();
        // A test may have left the frame in full screen, which would carry over to the next one.
        Vesk::Game::Frame::GetInstance()->SetWindowed(true);
    }
    static Qor::Config& config() { return Qor::Config::GetInstance(); }
    static SoundManager* sound() { return SoundManager::GetInstance(); }

    // One frame of keys, pad buttons and the stick's x held.
    void frame(const std::vector<int>& keys, const std::vector<int>& buttons = {},
               float stickX = 0.0f) {
        HoldButtons(buttons);
        Vesk::Game::Joystick::GetInstance()->x = stickX;
        // Qualified because this class's frame hides the inherited one; a bare frame(keys) would
        // call itself without end.
        SubScreenTest::frame(keys);
    }

    Qor::Config saved;
};

TEST_F(ConfigPanelTest, RowsVolumesAndTheScreenModeFollowTheKeys) {
    // A key acts in the frame it goes down: holding it changes nothing, and pressing it again
    // needs a frame without it. The stick acts in each frame it is held, so 95 goes to 90 and then
    // 85. The eight rows wrap, up from 0 giving 7 and down from 7 giving 0.
    struct Step {
        const char* name;
        std::vector<int> keys;
        float stickX;
        int cursor, bgm, se, fullScreen;
        std::vector<std::string> sounds;
    } steps[] = {
        {"right from 97", {DIK_RIGHT}, 0, 0, 100, 3, 0, {}},
        {"right at 100", {}, 0, 0, 100, 3, 0, {}},
        {"(released)", {}, 0, 0, 100, 3, 0, {}},
        {"right at 100 stays", {DIK_RIGHT}, 0, 0, 100, 3, 0, {}},
        {"left", {DIK_LEFT}, 0, 0, 95, 3, 0, {}},
        {"left held", {DIK_LEFT}, 0, 0, 95, 3, 0, {}},
        {"stick left", {}, -1, 0, 90, 3, 0, {}},
        {"stick held left", {}, -1, 0, 85, 3, 0, {}},
        {"down to the effects", {DIK_DOWN}, 0, 1, 85, 3, 0, {}},
        {"left from 3", {DIK_LEFT}, 0, 1, 85, 0, 0, {}},
        {"stick left at 0", {}, -1, 1, 85, 0, 0, {}},
        {"right from 0", {DIK_RIGHT}, 0, 1, 85, 5, 0, {}},
        {"down to the screen mode", {DIK_DOWN}, 0, 2, 85, 5, 0, {}},
        {"left: full screen", {DIK_LEFT}, 0, 2, 85, 5, 1, {}},
        {"right: window", {DIK_RIGHT}, 0, 2, 85, 5, 0, {}},
        {"decide away from exit", {DIK_Z}, 0, 2, 85, 5, 0, {}},
        {"up", {DIK_UP}, 0, 1, 85, 5, 0, {}},
        {"up held", {DIK_UP}, 0, 1, 85, 5, 0, {}},
        {"(released)", {}, 0, 1, 85, 5, 0, {}},
        {"up again", {DIK_UP}, 0, 0, 85, 5, 0, {}},
        {"(released)", {}, 0, 0, 85, 5, 0, {}},
        {"up from the top to exit", {DIK_UP}, 0, 7, 85, 5, 0, {}},
        {"down from exit to the top", {DIK_DOWN}, 0, 0, 85, 5, 0, {}},
        {"X goes to exit", {DIK_X}, 0, 7, 85, 5, 0, {"sound/cancel.wav"}},
        {"down", {DIK_DOWN}, 0, 0, 85, 5, 0, {}},
        {"Escape goes to exit", {DIK_ESCAPE}, 0, 7, 85, 5, 0, {"sound/cancel.wav"}},
        {"left on exit", {DIK_LEFT}, 0, 7, 85, 5, 0, {}},
    };
    // The first step expects its key to act at once, so open() has to bring the panel past its
    // slide-in.
    open();
    for (const Step& s : steps) {
        Sounds().clear();
        frame(s.keys, {}, s.stickX);
        EXPECT_EQ(panel->cursor, s.cursor) << s.name;
        EXPECT_EQ(config().BGM, s.bgm) << s.name;
        EXPECT_EQ(config().SE, s.se) << s.name;
        EXPECT_EQ(config().FullScreen, s.fullScreen) << s.name;
        EXPECT_EQ(Sounds(), s.sounds) << s.name;
        // Compared after each step, so a volume has to reach the sound manager in the frame of the
        // key: 95 must already be 0.95 there.
        EXPECT_FLOAT_EQ(sound()->bgmVolume, float(s.bgm) * 0.01f) << s.name;
        EXPECT_FLOAT_EQ(sound()->seVolume, float(s.se) * 0.01f) << s.name;
        EXPECT_EQ(ReadText(panel->musicValue), std::to_wstring(s.bgm) + L"%") << s.name;
        EXPECT_EQ(ReadText(panel->effectValue), std::to_wstring(s.se) + L"%") << s.name;
    }
    EXPECT_EQ(parent.backs, 0);
    EXPECT_TRUE(panel->fade.Active()) << "cancel never leaves";
    sound()->bgm.GetState();
    EXPECT_EQ(sound()->bgm.GetVolume(), Vesk::Game::ToSoundVolume(0.85f))
        << "the music volume is sent at once";
}

TEST_F(ConfigPanelTest, NothingIsReadWhileTheScreenSlidesIn) {
    // Made directly and not through open(), so that the frames are counted from the first one.
    panel = Vesk::MakePtr<ConfigPanel>(&parent);
    for (int i = 0; i < 29; ++i) {
        // Two keys in turn make every frame a new press. One key held throughout would be a press
        // in the first frame only.
        frame({i % 2 ? DIK_DOWN : DIK_RIGHT});
        ASSERT_EQ(panel->cursor, 0) << "frame " << i;
        ASSERT_EQ(config().BGM, 97) << "frame " << i;
    }
    ReleaseInput();
    frame({DIK_DOWN});
    EXPECT_EQ(panel->cursor, 1) << "the thirtieth frame reads input";
}

TEST_F(ConfigPanelTest, LeavingSwitchesTheWindowModeOnlyWhenItDiffers) {
    struct Case {
        const char* name;
        bool chooseFullScreen;
        bool windowedAfter;
        int losses;
    } cases[] = {
        {"window kept", false, true, 0},
        {"full screen chosen", true, false, 1},
    };
    Vesk::Game::Frame* frame_ = Vesk::Game::Frame::GetInstance();
    for (const Case& c : cases) {
        frame_->SetWindowed(true);
        config().FullScreen = 1; // the window's real mode wins on opening
        parent.backs = 0;
        open();
        ASSERT_EQ(config().FullScreen, 0) << c.name;
        if (c.chooseFullScreen) {
            panel->cursor = ConfigPanel::kScreenModeRow;
            frame({DIK_LEFT});
        }
        panel->cursor = ConfigPanel::kExitRow;
        frame({});
        Sounds().clear();
        // Declared after the setup, so a loss caused by the SetWindowed(true) above isn't counted.
        LostCounter lost;
        frame({DIK_RETURN});
        EXPECT_EQ(lost.losses, c.losses) << c.name;
        // On a display without a full-screen mode the frame stays windowed whatever was chosen.
        EXPECT_EQ(frame_->windowed, c.windowedAfter || frame_->noFullscreenMode) << c.name;
        EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/cancel.wav"}) << c.name;
        EXPECT_EQ(parent.backs, 1) << c.name;
        // The leaving frame is the first of thirty. After 28 more the panel is still open, and the
        // next one closes it. The parent is told when the fade starts and not again when it ends,
        // so backs stays 1.
        EXPECT_EQ(panel->fade.counter, -1) << c.name;
        for (int i = 0; i < 28; ++i)
            frame({});
        EXPECT_FALSE(panel->closed) << c.name;
        frame({});
        EXPECT_TRUE(panel->closed) << c.name;
        EXPECT_EQ(parent.backs, 1) << c.name;
    }
}

TEST_F(ConfigPanelTest, OpeningCopiesTheRealWindowMode) {
    Vesk::Game::Frame* frame_ = Vesk::Game::Frame::GetInstance();
    if (frame_->noFullscreenMode) GTEST_SKIP() << "this display offers no full-screen mode";
    frame_->SetWindowed(false);
    // The opposite of the window's mode, so the 1 below must come from the constructor; no frame
    // runs in between.
    config().FullScreen = 0;
    panel = Vesk::MakePtr<ConfigPanel>(&parent);
    EXPECT_EQ(config().FullScreen, 1);
}

TEST_F(ConfigPanelTest, ButtonRowsTakeTheLowestNewlyPressedButton) {
    // Of 5 and 9 pressed together the lower wins, and 9 isn't taken afterwards while it stays
    // held. Next 7 is taken although 9 is also down, because 7 alone is new. The highest button
    // scanned is 30. Texts count from one, so button 5 shows as 06.
    struct Step {
        const char* name;
        int row;
        std::vector<int> buttons;
        int shot, bomb, slow, pause;
        std::wstring shotText;
    } steps[] = {
        {"nothing pressed", ConfigPanel::kShotRow, {}, 1, 2, 0, 3, L"02"},
        {"5 and 9 at once", ConfigPanel::kShotRow, {5, 9}, 5, 2, 0, 3, L"06"},
        {"5 held, 9 still held", ConfigPanel::kShotRow, {5, 9}, 5, 2, 0, 3, L"06"},
        {"9 held, 7 new", ConfigPanel::kShotRow, {9, 7}, 7, 2, 0, 3, L"08"},
        {"(released)", ConfigPanel::kShotRow, {}, 7, 2, 0, 3, L"08"},
        {"31 is not scanned", ConfigPanel::kShotRow, {31}, 7, 2, 0, 3, L"08"},
        {"30 is", ConfigPanel::kShotRow, {30}, 30, 2, 0, 3, L"31"},
        {"the pad's cancel on the bomb row", ConfigPanel::kBombRow, {2}, 30, 2, 0, 3, L"31"},
        {"0 on the slow row", ConfigPanel::kSlowRow, {0}, 30, 2, 0, 3, L"31"},
        {"12 on the pause row", ConfigPanel::kPauseRow, {12}, 30, 2, 0, 12, L"31"},
        {"not on the volume rows", ConfigPanel::kMusicRow, {4}, 30, 2, 0, 12, L"31"},
    };
    open();
    for (const Step& s : steps) {
        Sounds().clear();
        panel->cursor = s.row;
        frame({}, s.buttons);
        // Button 2 is also the cancel button. On the bomb row it must be taken as the row's button
        // and not send the cursor to exit, so the row has to stay the same.
        EXPECT_EQ(panel->cursor, s.row) << s.name;
        EXPECT_EQ(config().shot, s.shot) << s.name;
        EXPECT_EQ(config().bomb, s.bomb) << s.name;
        EXPECT_EQ(config().slow, s.slow) << s.name;
        EXPECT_EQ(config().pause, s.pause) << s.name;
        EXPECT_EQ(ReadText(panel->shotValue), s.shotText) << s.name;
        EXPECT_TRUE(Sounds().empty()) << s.name;
    }
    EXPECT_EQ(ReadText(panel->bombValue), L"03");
    EXPECT_EQ(ReadText(panel->slowValue), L"01");
    EXPECT_EQ(ReadText(panel->pauseValue), L"13");
}

TEST_F(ConfigPanelTest, ThePadsDecideLeavesOnlyFromExit) {
    open();
    frame({}, {1});
    EXPECT_TRUE(panel->fade.Active()) << "shot button on the music row";
    panel->cursor = ConfigPanel::kExitRow;
    // Button 1 is still down from the first press. Without this released frame the next one would
    // bring no new press, and the panel would stay open.
    frame({}, {});
    frame({}, {1});
    EXPECT_EQ(panel->fade.counter, -1);
    EXPECT_EQ(parent.backs, 1);
}

TEST_F(ConfigPanelTest, ValueTexts) {
    struct Case {
        // The lambdas capture nothing, so they convert to plain function pointers and both text
        // makers fit one table. Volumes aren't padded, while buttons count from one in two digits:
        // 8 gives 09. 31 still has a text, though the button rows don't take it.
        std::wstring (*make)(int);
        int value;
        std::wstring text;
    } cases[] = {
        {[](int v) { return ReadText(Qor::MakeVolumeTextImage(v)); }, 100, L"100%"},
        {[](int v) { return ReadText(Qor::MakeVolumeTextImage(v)); }, 5, L"5%"},
        {[](int v) { return ReadText(Qor::MakeVolumeTextImage(v)); }, 0, L"0%"},
        {[](int v) { return ReadText(Qor::MakeButtonTextImage(v)); }, 0, L"01"},
        {[](int v) { return ReadText(Qor::MakeButtonTextImage(v)); }, 8, L"09"},
        {[](int v) { return ReadText(Qor::MakeButtonTextImage(v)); }, 31, L"32"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make(c.value), c.text) << c.value;
}

} // namespace
