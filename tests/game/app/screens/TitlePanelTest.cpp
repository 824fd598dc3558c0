// The title: the opening's timing, the lights, the menu driven by recorded keys, the fade.
#include "game/app/screens/TitlePanel.h"

#include <dinput.h>

#include "tests/game/app/ScreenTestSupport.h"
#include "framework/game/Frame.h"
#include "game/app/saves/MusicRoomData.h"

namespace {

using namespace ScreenTesting;
using Qor::TitlePanel;

const std::string kTitleMusic = "sound/蝕(タイトル).ogg";

class TitlePanelTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of one test, so it must stay repeatable: it drops the
    // held input and the sound names left by the case before.
    void SetUp() override {
        ReleaseInput();
        Sounds().clear();
    }
    void TearDown() override {
        title.Reset();
        Vesk::Game::Frame::GetInstance()->panels.clear();
        ReleaseInput();
    }

    // A title on the Frame's stack, as the start-up or a return to the title leaves it.
    TitlePanel& make(bool atStartup) {
        Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
        frame->panels.clear();
        title = Vesk::MakePtr<TitlePanel>(atStartup);
        frame->AddPanel(title);
        return *title;
    }
    // Only the title is updated, not the Frame's other panels, so a sub-screen it opens stays as
    // it is. With no keys given the frame is a release, which the next press needs: a key held
    // over several frames moves the cursor once.
    void update(const std::vector<int>& keys = {}) {
        HoldKeys(keys);
        title->Update();
    }
    void play(const std::string& script) {
        for (const std::vector<int>& keys : FramesOf(script)) {
            HoldKeys(keys);
            title->Update();
        }
    }

    Vesk::Ptr<TitlePanel> title;
};

// The cursor starts at 0 and a step down goes to 2, so entry 1 is passed over and the ring is 0,
// 2, 3, 4, 5, 6. Up from 0 gives 6, and the sixth press down comes back to 0. Cancel jumps to 6,
// and a decision there exits without the ok sound.
TEST_F(TitlePanelTest, MenuFollowsTheRecordedKeys) {
    struct Case {
        const char* script;
        int cursor;
        std::vector<std::string> sounds;
        bool exits;
        bool opensScreen = false;
    } cases[] = {
        {"D", 2, {}, false},
        {"D . U", 0, {}, false},
        {"U", 6, {}, false},
        {"U . D", 0, {}, false},
        {"D . D . D . D . D", 6, {}, false},
        {"D . D . D . D . D . D", 0, {}, false},
        {"U . U . U . U . U", 2, {}, false},
        {"D D D", 2, {}, false}, // held: one move
        {"X", 6, {"sound/cancel.wav"}, false},
        {"E", 6, {"sound/cancel.wav"}, false},
        {"D . X . X", 6, {"sound/cancel.wav", "sound/cancel.wav"}, false},
        {"X . Z", 6, {"sound/cancel.wav"}, true},
        {"XZ", 6, {"sound/cancel.wav"}, true},
        {"U . R", 6, {}, true},
        {"UZ", 6, {}, true}, // the move comes before the decision
        {"Z", 0, {"sound/ok.wav"}, false, true},
        {"D . Z", 2, {"sound/ok.wav"}, false, true},
        {"D . D . Z", 3, {"sound/ok.wav"}, false, true},
        {"D . D . D . R", 4, {"sound/ok.wav"}, false, true},
        {"D . D . D . D . Z . Z", 5, {"sound/ok.wav"}, false, true}, // then the title fades out
    };
    for (const Case& c : cases) {
        SetUp();
        TitlePanel& t = make(false);
        // Making the title with false starts the music at once, which would otherwise head the
        // list of sounds in each case.
        Sounds().clear();
        // The 30-frame fade blocks input up to its last update. After 29 empty updates the
        // script's first frame is the thirtieth, the earliest one that is read.
        for (int i = 0; i < Qor::ScreenFade::kFrames - 1; ++i)
            update();
        play(c.script);
        EXPECT_EQ(t.cursor, c.cursor) << c.script;
        EXPECT_EQ(Sounds(), c.sounds) << c.script;
        EXPECT_EQ(t.closed != 0, c.exits) << c.script;
        // A sub-screen goes on top while the title fades out; the others leave it in charge.
        if (!c.exits) {
            EXPECT_EQ(t.fade.Active(), !c.opensScreen) << c.script;
            EXPECT_EQ(Vesk::Game::Frame::GetInstance()->panels.size(), c.opensScreen ? 2u : 1u)
                << c.script;
        }
    }
}

TEST_F(TitlePanelTest, HeldStickMovesEveryFrame) {
    TitlePanel& t = make(false);
    for (int i = 0; i < Qor::ScreenFade::kFrames; ++i)
        update();
    // A held stick, unlike a held key, repeats: three updates take the cursor through 2 and 3 to
    // 4.
    Vesk::Game::Joystick::GetInstance()->y = 1.0f;
    for (int i = 0; i < 3; ++i)
        update();
    EXPECT_EQ(t.cursor, 4);
}

TEST_F(TitlePanelTest, ReturningToTheTitleStartsTheMusicAndReadsInputFromFrameThirty) {
    TitlePanel& t = make(false);
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTitleMusic});
    EXPECT_EQ(Qor::LoadMusicRoomData().flag[0], 1);
    for (int frame = 1; frame < Qor::ScreenFade::kFrames; ++frame) {
        // Down is pressed on even frames and released on odd ones, so each press is a new one and
        // would move the cursor if the fade did not block it. Frame 29 is a release, which leaves
        // the press on frame 30 new as well.
        update(frame % 2 ? std::vector<int>{} : std::vector<int>{DIK_DOWN});
        EXPECT_EQ(t.cursor, 0) << "frame " << frame;
    }
    update({DIK_DOWN});
    EXPECT_EQ(t.cursor, 2);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(TitlePanelTest, OpeningTakesNoInputUntilTheMusicStarts) {
    TitlePanel& t = make(true);
    for (int frame = 1; frame < TitlePanel::kOpeningFrames; ++frame) {
        update(frame % 2 ? std::vector<int>{} : std::vector<int>{DIK_DOWN, DIK_X});
        ASSERT_EQ(t.cursor, 0) << "frame " << frame;
        ASSERT_TRUE(t.particles.empty()) << "frame " << frame;
        ASSERT_TRUE(Sounds().empty()) << "frame " << frame;
        // The menu fades in over the last 30 frames of the opening.
        ASSERT_EQ(t.fade.counter, std::min(30, TitlePanel::kOpeningFrames - frame)) << frame;
    }
    // One update does it all: the delay reaches 0, the fade ends, the music starts, the first two
    // lights appear and the press moves the cursor.
    update({DIK_DOWN});
    EXPECT_EQ(t.startDelay, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{kTitleMusic});
    EXPECT_TRUE(t.fade.Active());
    EXPECT_EQ(t.particles.size(), 2u);
    EXPECT_EQ(t.cursor, 2) << "input is read in the frame the music starts";
}

TEST_F(TitlePanelTest, LightsRiseForTwoHundredUpdates) {
    TitlePanel& t = make(false);
    update();
    ASSERT_EQ(t.particles.size(), 2u);
    for (const TitlePanel::Particle& p : t.particles) {
        // Born at a whole x in 0..799, then moved once by at most a pixel sideways.
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LT(p.x, 801.0f);
        EXPECT_GE(p.y, 620.0f + p.vy);
        EXPECT_LE(p.vy, -0.5f);
        EXPECT_GE(p.vy, -1.0f);
        EXPECT_EQ(p.life, 199);
    }
    TitlePanel::Particle first = t.particles.front();
    // Started during this test: each light lives 200 updates counting its first.
    size_t most = 0;
    // Two lights come with each update and leave in their 200th, so at most 199 pairs, or 398, are
    // left after an update. Running to 260 goes well past the first departures and shows the
    // number holding steady. At frame 199 the front light is still the first one, 198 updates
    // after the copy was taken.
    for (int frame = 2; frame <= 260; ++frame) {
        update();
        most = std::max(most, t.particles.size());
        if (frame == 125) {
            // The sideways speed has fallen to nothing after 125 frames.
            EXPECT_NEAR(t.particles.front().vx, 0.0f, 0.02f);
        }
        if (frame == 199) {
            EXPECT_NEAR(t.particles.front().scale, first.scale - 0.0075f * 198, 1e-4);
        }
    }
    EXPECT_EQ(most, 398u);
    EXPECT_EQ(t.particles.size(), 398u);
    // A child covering the title does not stop them.
    t.fade.Leave();
    update();
    EXPECT_EQ(t.particles.size(), 398u);
}

TEST_F(TitlePanelTest, AChildsReturnFadesTheTitleBackIn) {
    TitlePanel& t = make(false);
    for (int i = 0; i < Qor::ScreenFade::kFrames; ++i)
        update();
    t.fade.Leave(); // as a child opens
    for (int i = 0; i < 40; ++i) {
        // Forty presses with a release after each make 80 updates, far more than the 30 the fade
        // takes, so the counter has to stop at -30 and not run on.
        update({DIK_DOWN});
        update();
    }
    EXPECT_EQ(t.fade.counter, -30) << "faded out, waiting for the child";
    EXPECT_EQ(t.cursor, 0);
    t.OnBack();
    for (int i = 1; i < Qor::ScreenFade::kFrames; ++i)
        update();
    update({DIK_UP});
    EXPECT_EQ(t.cursor, 6);
}

TEST(ScreenFadeTest, AlphaAndSlideOverTheFade) {
    struct Case {
        int counter;
        int alpha;
        float offset; // with the sign +1
    } cases[] = {
        {30, 0, 160.0f},      {15, 127, 46.862915f},   {1, 246, 0.219274f},
        {-1, 246, 8.373753f}, {-15, 127, 113.137085f}, {-30, 0, 160.0f},
    };
    // The numbers fit an alpha of 255 * (30 - |counter|) / 30, cut to a whole number: 15 gives
    // 127.5, so 127. The offset is 160 * (1 - cos) on the way in and 160 * sin on the way out, at
    // 3 degrees per count: 15 is 45 degrees, giving 46.86 coming in and 113.14 going out.
    for (const Case& c : cases) {
        Qor::ScreenFade fade;
        fade.counter = c.counter;
        EXPECT_EQ(fade.Alpha(), c.alpha) << c.counter;
        EXPECT_NEAR(fade.Offset(1, 1), c.offset, 1e-3) << c.counter;
        EXPECT_NEAR(fade.Offset(-1, -1), -c.offset, 1e-3) << c.counter;
        // The first sign applies while the counter is positive, the second while it is negative.
        EXPECT_NEAR(fade.Offset(c.counter > 0 ? 1 : -1, c.counter > 0 ? -1 : 1), c.offset, 1e-3)
            << c.counter << ": each direction has its own sign";
    }
    Qor::ScreenFade idle;
    idle.counter = 0;
    EXPECT_EQ(idle.Offset(1, 1), 0.0f);

    // 30 frames in, then nothing until leaving; the end of the way out is told once.
    Qor::ScreenFade fade;
    int steps = 0;
    while (!fade.Active())
        fade.Step(), ++steps;
    EXPECT_EQ(steps, 30);
    EXPECT_FALSE(fade.Step());
    EXPECT_TRUE(fade.Active());
    fade.Leave();
    int ends = 0;
    for (int i = 0; i < 40; ++i)
        ends += fade.Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fade.counter, -30);
}

} // namespace
