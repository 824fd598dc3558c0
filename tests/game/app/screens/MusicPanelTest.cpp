// The music room: only tracks already heard play, the title music fades on entering and comes
// back on leaving.
#include "game/app/screens/MusicPanel.h"

#include <dinput.h>

#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/saves/MusicRoomData.h"

namespace {

using namespace ScreenTesting;
using Vesk::Game::SoundManager;
using Vesk::Game::SoundPlayer;
using MusicPanel = Qor::TitlePanel::MusicPanel;

const std::string kTitleTrack = "sound/蝕(タイトル).ogg";

// The sound manager and the heard flags outlive a single test, so each test begins with the music
// stopped, no fade counting and one track marked as heard.
class MusicPanelTest : public SubScreenTest<MusicPanel> {
protected:
    void SetUp() override {
        SubScreenTest::SetUp();
        sound()->StopBGM();
        sound()->fadeFrames = 0;
        // The flags are cleared through the reference, in place. A test that calls
        // LoadMusicRoomData again, as the next one does for flag 3, therefore adds to this same
        // data.
        Qor::MusicRoomData& heard = Qor::LoadMusicRoomData();
        heard = Qor::MusicRoomData{};
        heard.flag[0] = 1; // the title sets it before the room can open
    }
    void TearDown() override {
        SubScreenTest::TearDown();
        sound()->StopBGM();
        sound()->fadeFrames = 0;
    }
    static SoundManager* sound() { return SoundManager::GetInstance(); }
};

TEST_F(MusicPanelTest, OnlyTracksAlreadyHeardPlay) {
    Qor::LoadMusicRoomData().flag[3] = 1;
    // Each step is one frame. A key still held from the frame before is no new press, so a
    // "(released)" step separates two equal keys; Down after Z needs none. The cursor runs from 0
    // to 7 and wraps both ways.
    struct Step {
        const char* name;
        std::vector<int> keys;
        int cursor;
        std::vector<std::string> started;
    } steps[] = {
        {"decide on the title track", {DIK_Z}, 0, {kTitleTrack}},
        {"down", {DIK_DOWN}, 1, {}},
        {"decide on a locked track", {DIK_Z}, 1, {}},
        {"down", {DIK_DOWN}, 2, {}},
        {"(released)", {}, 2, {}},
        {"down", {DIK_DOWN}, 3, {}},
        {"Return on a heard stage track", {DIK_RETURN}, 3, {"sound/追(2面道中).ogg"}},
        {"up", {DIK_UP}, 2, {}},
        {"(released)", {}, 2, {}},
        {"up", {DIK_UP}, 1, {}},
        {"(released)", {}, 1, {}},
        {"up", {DIK_UP}, 0, {}},
        {"(released)", {}, 0, {}},
        {"up from the first to the last", {DIK_UP}, 7, {}},
        {"decide on the locked ending", {DIK_Z}, 7, {}},
        {"down from the last to the first", {DIK_DOWN}, 0, {}},
    };
    open();
    for (const Step& s : steps) {
        Sounds().clear();
        frame(s.keys);
        EXPECT_EQ(panel->cursor, s.cursor) << s.name;
        EXPECT_EQ(Sounds(), s.started) << s.name;
    }
    EXPECT_TRUE(panel->fade.Active());
    EXPECT_EQ(parent.backs, 0);
}

TEST_F(MusicPanelTest, EnteringFadesOutPlayingMusicOnly) {
    // Building the panel is enough to start the fade; no frame is run here. The first panel is
    // built in silence and must leave fadeFrames at 0.
    panel = Vesk::MakePtr<MusicPanel>(&parent);
    EXPECT_EQ(sound()->fadeFrames, 0) << "no music";
    Qor::PlayMusic(L"sound/蝕(タイトル).ogg");
    ASSERT_EQ(sound()->bgm.GetState(), SoundPlayer::State::Playing);
    panel = Vesk::MakePtr<MusicPanel>(&parent);
    EXPECT_EQ(sound()->fadeFrames, SoundManager::kFadeFrames);
}

TEST_F(MusicPanelTest, LeavingRestartsTheTitleMusicAndCloses) {
    open();
    Qor::PlayMusic(L"sound/始(1面道中).ogg");
    ASSERT_EQ(sound()->bgm.GetState(), SoundPlayer::State::Playing);
    Sounds().clear();
    frame({DIK_X, DIK_Z});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/cancel.wav"})
        << "Cancel ends the frame: no track starts";
    EXPECT_EQ(parent.backs, 1);
    EXPECT_EQ(panel->fade.counter, -1);
    EXPECT_EQ(sound()->fadeFrames, SoundManager::kFadeFrames);
    Sounds().clear();
    // Down and Z alternate so that each frame brings a fresh press, which a held key would not.
    // The cancelling frame, these 28 and the empty one below make 30, and the panel closes in the
    // last of them.
    for (int i = 0; i < 28; ++i)
        frame({i % 2 ? DIK_Z : DIK_DOWN});
    EXPECT_FALSE(panel->closed);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(panel->cursor, 0) << "no input while leaving";
    frame({});
    EXPECT_TRUE(panel->closed);
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTitleTrack});
    EXPECT_EQ(sound()->fadeFrames, 0) << "the title music cancels the fade";
}

// Without music there is nothing to fade, but the panel's own slide still begins: its counter goes
// to -1 as it does with music.
TEST_F(MusicPanelTest, LeavingWithoutMusicStartsNoFade) {
    open();
    frame({DIK_ESCAPE});
    EXPECT_EQ(sound()->fadeFrames, 0);
    EXPECT_EQ(panel->fade.counter, -1);
}

} // namespace
