// The pause and game-over screens over real play screens: the delay, the cursor, each entry's
// panels and fields, live and in playback; a game-over screen covered by a result screen; and
// both drawn on the device.
#include "game/app/screens/PausePanel.h"

#include <filesystem>

#include "tests/framework/game/graphics/RecordingImage.h"
#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/screens/GameOverPanel.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/TitleBackPanel.h"
#include "game/app/screens/TitlePanel.h"

namespace {

using namespace ScreenTesting;
using PlayTesting::TestStage;

constexpr wchar_t kReplayFile[] = L"rep_pause.dat";
constexpr int kEscape = DIK_ESCAPE;

enum class Screen { Pause, GameOver };

// Runs a real play screen and opens one of the two menus over it. Tests call start, then open,
// then play a script of keys. Those with a table call SetUp and TearDown around every case on top
// of the calls the framework makes, so both must bear being repeated.
class PlayMenuTest : public RunScreenTest {
protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        // The settings are static and outlast a test, so they are set again each time; one test
        // below lowers this value to 0.
        TestStage::settings.finishAfter = 1 << 20; // the stage never ends by itself
    }
    void TearDown() override {
        // The fixture's own reference to the run goes before the base class takes its surroundings
        // down. The file is removed last; if no replay was written, the removal does nothing.
        run.Reset();
        RunScreenTest::TearDown();
        std::filesystem::remove(kReplayFile);
    }

    // Ship 1 on HARD, live or played back from a file written by the game's writer.
    void start(bool replay) {
        if (replay) {
            // Three sections, of which only the first has input: 600 words of zero, so the
            // playback presses nothing. Difficulty 2, ship 1 and seed 77 are what the retry case
            // later looks for. A failed write leaves only this function, not the calling test.
            Qor::InputRecord record(3);
            record[0].assign(600, 0);
            ASSERT_TRUE(Qor::SaveReplay(kReplayFile, 2, 1, 77, L"AB", 0, record));
            run = Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(kReplayFile));
        } else {
            run = PlayTesting::NewRun(1, 2);
        }
        App()->AddPanel(run);
        // Lets the run take a few frames with no key held before a menu is opened.
        Play("3.");
    }
    // Pushed over the run; the frame that pushes it is the screen's first update.
    Qor::PlayMenuPanel* open(Screen screen, const std::vector<int>& keys = {}) {
        // Pause takes one frame, with Escape added to the caller's keys. Game over takes several:
        // the last life is lost by a hit, then up to 20 frames pass until the screen is on top,
        // each holding the keys. If no menu appears the result is null, which callers check.
        if (screen == Screen::Pause) {
            std::vector<int> withEscape = keys;
            withEscape.push_back(kEscape);
            UpdateFrame(withEscape);
        } else {
            run->player->lives = 0;
            run->player->invincibleTimer = 0;
            run->player->Hit();
            for (int i = 0; i < 20 && !PanelAt<Qor::GameOverPanel>(); ++i)
                UpdateFrame(keys);
        }
        // Drops the sounds made while getting here, so that tests see only those of the menu.
        Sounds().clear();
        return PanelAt<Qor::PlayMenuPanel>();
    }
    // The number of updates in which the menu ignores input, counting the one that opens it. The
    // first update that can act is 21 for pause and 141 for game over.
    static int delay(Screen screen) { return screen == Screen::Pause ? 20 : 140; }

    // A second reference besides the one in the panel list. It keeps the run alive after a menu
    // has removed it, so tests can still read it and compare addresses.
    Vesk::Ptr<Qor::GamePanel> run;
};

// Decide in update n of the screen, nothing in the others.
TEST_F(PlayMenuTest, DecideActsOnlyAfterTheDelay) {
    // Each screen is tried on both sides of its limit: at 20 and 140 nothing happens, one update
    // later the choice is taken.
    struct Case {
        Screen screen;
        int update;
        bool acts;
    } cases[] = {
        {Screen::Pause, 1, false},    {Screen::Pause, 20, false},     {Screen::Pause, 21, true},
        {Screen::GameOver, 2, false}, {Screen::GameOver, 140, false}, {Screen::GameOver, 141, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.screen == Screen::Pause ? "pause " : "game over ") << c.update);
        SetUp();
        start(false);
        Qor::PlayMenuPanel* menu =
            open(c.screen, c.update == 1 ? std::vector<int>{DIK_Z} : std::vector<int>{});
        ASSERT_NE(menu, nullptr);
        // Counting starts at 2 because open has already run update 1. A case for update 1
        // therefore passes its Z to open.
        for (int update = 2; update <= c.update; ++update)
            UpdateFrame(update == c.update ? std::vector<int>{DIK_Z} : std::vector<int>{});
        EXPECT_EQ(App()->panels.size(), c.acts ? 1u : 2u);
        if (c.acts) {
            EXPECT_EQ(PanelAt<Qor::GamePanel>(), run.Get()) << "entry 0 leaves the run on top";
        }
        TearDown();
    }
}

TEST_F(PlayMenuTest, EachEntryLeadsOn) {
    enum class Outcome { Resumed, Retried, Title, Filed };
    // A dot in a script is a frame with no key, which makes the next key a new press. The menus
    // have three entries: Up from 0 gives 2, and three times Down comes back to 0.
    struct Case {
        const char* name;
        Screen screen;
        bool replay;
        const char* script;
        Outcome outcome;
    } cases[] = {
        {"pause: resume", Screen::Pause, false, "Z", Outcome::Resumed},
        {"pause: retry", Screen::Pause, false, "D . Z", Outcome::Retried},
        {"pause: Up on 0 gives 2, the title", Screen::Pause, false, "U . Z", Outcome::Title},
        {"pause: Down wraps to 0", Screen::Pause, false, "D . D . D . Z", Outcome::Resumed},
        {"playback pause: resume", Screen::Pause, true, "R", Outcome::Resumed},
        {"playback pause: retry", Screen::Pause, true, "D . R", Outcome::Retried},
        {"playback pause: the title", Screen::Pause, true, "U . R", Outcome::Title},
        {"game over: continue", Screen::GameOver, false, "Z", Outcome::Resumed},
        {"game over: retry", Screen::GameOver, false, "D . Z", Outcome::Retried},
        {"game over: quit", Screen::GameOver, false, "U . Z", Outcome::Filed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        start(c.replay);
        // Values other than 0, so that continuing, which clears both, can be told from resuming,
        // which keeps the score.
        run->score = 5000;
        run->grazeCount = 7;
        // Taken before the menu acts, to check afterwards that a retried playback uses this very
        // object and not another reading of the file.
        Vesk::Ptr<Qor::ReplayData> record = run->GetReplay();
        ASSERT_NE(open(c.screen), nullptr);
        // Changed only after the run has started. A new live run takes its seed from this clock
        // and shows 999, while a retried playback keeps the 77 of its file.
        PlayTesting::clockValue = 999;
        Play(std::to_string(delay(c.screen)) + ". " + c.script);
        if (c.outcome == Outcome::Filed) {
            // 5000 ranks in the empty table: the filing asks for a name at once.
            ASSERT_EQ(App()->panels.size(), 2u);
            EXPECT_NE(PanelAt<Qor::NameEntryPanel>(), nullptr);
            // Index 1 is the panel below the top one. The filing screen stays under the name entry
            // and must already hold the score, difficulty, ship and inputs of the run.
            auto* filing = PanelAt<Qor::TitleBackPanel>(1);
            ASSERT_NE(filing, nullptr);
            EXPECT_EQ(filing->score, 5000u);
            EXPECT_EQ(filing->difficulty, 2);
            EXPECT_EQ(filing->ship, 1);
            EXPECT_EQ(filing->record, run->GetRecordedInputs());
            TearDown();
            continue;
        }
        ASSERT_EQ(App()->panels.size(), 1u);
        auto* next = PanelAt<Qor::GamePanel>();
        switch (c.outcome) {
        case Outcome::Resumed: {
            ASSERT_EQ(next, run.Get());
            // Being on top is not enough: one more frame must move the run on by exactly one step.
            const int32_t frame = run->frame;
            UpdateFrame();
            EXPECT_EQ(run->frame, frame + 1) << "the run steps again";
            if (c.screen == Screen::GameOver) {
                // Continuing is marked on the run and starts its counts afresh, with 2 lives and 3
                // bombs. The inputs recorded so far are dropped too.
                EXPECT_TRUE(run->continued);
                EXPECT_EQ(run->player->lives, 2);
                EXPECT_EQ(run->player->bombs, 3);
                EXPECT_EQ(run->score, 0);
                EXPECT_EQ(run->grazeCount, 0);
                EXPECT_TRUE(run->GetRecordedInputs().empty());
            } else {
                EXPECT_EQ(run->score, 5000);
            }
            break;
        }
        case Outcome::Retried:
            ASSERT_NE(next, nullptr);
            // The old run is still held by the fixture, so the new one cannot have been given the
            // same address.
            EXPECT_NE(next, run.Get());
            EXPECT_EQ(next->ship, 1);
            EXPECT_EQ(next->difficulty, 2);
            EXPECT_EQ(next->replay, c.replay);
            if (c.replay) {
                EXPECT_EQ(next->replayData.Get(), record.Get()) << "the same record";
                EXPECT_EQ(next->seed, 77u);
            } else {
                EXPECT_EQ(next->seed, 999u) << "a new run";
            }
            break;
        case Outcome::Title:
            EXPECT_NE(PanelAt<Qor::TitlePanel>(), nullptr);
            break;
        case Outcome::Filed:
            break;
        }
        TearDown();
    }
}

// No Cancel: Escape and X neither resume nor move the cursor, and play nothing.
TEST_F(PlayMenuTest, NoCancel) {
    for (Screen screen : {Screen::Pause, Screen::GameOver}) {
        SetUp();
        start(false);
        Qor::PlayMenuPanel* menu = open(screen);
        // One Down puts the cursor on 1 first, so a move in either direction would show. The later
        // keys come singly and together, with releases between them.
        Play(std::to_string(delay(screen)) + ". D . E . X . EX . E");
        EXPECT_EQ(App()->panels.size(), 2u);
        EXPECT_EQ(PanelAt<Qor::PlayMenuPanel>(), menu);
        EXPECT_EQ(menu->cursor, 1);
        EXPECT_TRUE(Sounds().empty());
        TearDown();
    }
}

// The last life goes in the step that ends the stage: the result screen lies over the
// game-over screen, whose delay runs on but whose menu waits until it is on top again.
TEST_F(PlayMenuTest, ACoveredGameOverScreenTakesNoInput) {
    // Replaces the value from SetUp and must come before the run is made and stepped. This test
    // also builds the run itself, because start would play frames before the life is lost.
    TestStage::settings.finishAfter = 0; // the stage ends in the first step
    run = PlayTesting::NewRun(1, 2);
    App()->AddPanel(run);
    auto* player = static_cast<PlayTesting::TestPlayer*>(run->player);
    player->lives = 0;
    player->onUpdate = [](PlayTesting::TestPlayer& p) {
        if (p.lives == 0) p.LoseLife();
    };
    // A single frame ends the stage and takes the last life. It leaves three panels: the run, the
    // game-over screen at index 1 and the result on top.
    UpdateFrame();
    ASSERT_EQ(App()->panels.size(), 3u);
    auto* result = PanelAt<PlayTesting::TestScreen>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->name, "result");
    auto* gameOver = PanelAt<Qor::GameOverPanel>(1);
    ASSERT_NE(gameOver, nullptr);
    // With the update that opened the screen, 139 frames make 140, so the delay is over before the
    // first Down. The keys after it are ignored only because the screen is covered.
    Play("139. D . D . Z . R . U");
    EXPECT_EQ(gameOver->counter, 0);
    EXPECT_EQ(gameOver->cursor, 0);
    EXPECT_FALSE(gameOver->closed);
    EXPECT_FALSE(run->continued);
    // The frame without keys takes the closed result screen away. Z then reaches the game-over
    // menu, still on entry 0, and continues the run.
    result->closed = 1;
    Play(". Z");
    ASSERT_EQ(App()->panels.size(), 1u);
    EXPECT_EQ(PanelAt<Qor::GamePanel>(), run.Get());
    EXPECT_TRUE(run->continued);
}

// Drawn alone over black on the device.
class PlayMenuDrawTest : public ::testing::Test {
protected:
    // Picks one colour out of a pixel: shift 16 is red, 8 green and 0 blue. The shift binds
    // tighter than the mask.
    static uint32_t channel(uint32_t pixel, int shift) { return pixel >> shift & 0xFF; }
    static bool allOf(const std::vector<uint32_t>& pixels, uint32_t value) {
        return std::all_of(pixels.begin(), pixels.end(), [=](uint32_t p) { return p == value; });
    }
};

TEST_F(PlayMenuDrawTest, PauseDimsTheFieldAndFadesItsWordsIn) {
    auto pause = Vesk::MakePtr<Qor::PausePanel>(nullptr);
    // The counter is set by hand and no update runs, so each drawing shows exactly that moment of
    // the countdown.
    pause->counter = 20;
    // One pixel of the dimmed field away from the words. It serves as the background: an area
    // equal to it throughout has nothing else drawn on it.
    const std::vector<uint32_t> dim = DrawAndRead(pause.Get(), {20, 580, 1, 1});
    EXPECT_NEAR(int(channel(dim[0], 16)), 49, 2);
    EXPECT_NEAR(int(channel(dim[0], 8)), 98, 2);
    EXPECT_NEAR(int(channel(dim[0], 0)), 98, 2);
    // The field spans columns 14 to 525; the strips on both sides must stay black.
    EXPECT_FALSE(AnyLit(DrawAndRead(pause.Get(), {526, 0, 274, 600}))) << "right of the field";
    EXPECT_FALSE(AnyLit(DrawAndRead(pause.Get(), {0, 0, 14, 600}))) << "left of the field";
    const Rect words{115, 40, 310, 500};
    EXPECT_TRUE(allOf(DrawAndRead(pause.Get(), words), dim[0])) << "no words at 20";
    pause->counter = 0;
    EXPECT_FALSE(allOf(DrawAndRead(pause.Get(), words), dim[0])) << "the words at 0";
}

TEST_F(PlayMenuDrawTest, GameOverBannerSettlesAndItsEntriesAppear) {
    auto over = Vesk::MakePtr<Qor::GameOverPanel>(nullptr);
    const Rect entries{230, 240, 340, 295};
    const Rect banner{200, 80, 400, 130};
    over->counter = 21;
    // Unlike the pause screen, this one also tints the left margin, since the sample is taken at
    // column 5.
    const std::vector<uint32_t> dim = DrawAndRead(over.Get(), {5, 590, 1, 1});
    EXPECT_NEAR(int(channel(dim[0], 16)), 90, 2);
    EXPECT_NEAR(int(channel(dim[0], 8)), 10, 2);
    EXPECT_NEAR(int(channel(dim[0], 0)), 13, 2);
    EXPECT_TRUE(allOf(DrawAndRead(over.Get(), entries), dim[0])) << "no entries before the end";
    // The banner is drawn once while it waves and once at 20, where it comes to rest. The drawing
    // at 0 must match the second pixel for pixel, although the entries have faded in by then.
    over->counter = 80;
    const std::vector<uint32_t> waving = DrawAndRead(over.Get(), banner);
    over->counter = 20;
    const std::vector<uint32_t> flat = DrawAndRead(over.Get(), banner);
    EXPECT_TRUE(allOf(DrawAndRead(over.Get(), entries), dim[0])) << "none at 20 either";
    over->counter = 10;
    EXPECT_FALSE(allOf(DrawAndRead(over.Get(), entries), dim[0])) << "they fade in";
    over->counter = 0;
    EXPECT_EQ(DrawAndRead(over.Get(), banner), flat) << "flat from 20 on";
    EXPECT_NE(waving, flat);
    EXPECT_FALSE(allOf(flat, dim[0]));
}

// While it waves, the banner is one strip of 33 columns cut from rows 240 to 299 of the sheet.
TEST_F(PlayMenuDrawTest, TheWavingBannerIsOneStrip) {
    auto over = Vesk::MakePtr<Qor::GameOverPanel>(nullptr);
    // The sheet only records its calls. Its size of 400 by 600 is what the texture coordinates
    // below are divided by.
    auto sheet = Vesk::MakePtr<GraphicsTesting::RecordingImage>(400, 600);
    over->wordSheet = sheet;
    over->counter = 80;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    over->Draw2D(g);
    delete g;
    // One call for the banner and one for each of the three entries, which are drawn even while
    // their alpha is still 0.
    ASSERT_EQ(sheet->calls.size(), 1u + 3u);
    const GraphicsTesting::RecordingImage::Call& strip = sheet->calls[0];
    EXPECT_EQ(strip.type, D3DPT_TRIANGLESTRIP);
    // 33 columns with a top and a bottom vertex make 66 vertices, and a strip of 66 vertices has
    // 64 triangles.
    EXPECT_EQ(strip.count, 64u);
    ASSERT_EQ(strip.vertices.size(), 66u);
    EXPECT_EQ(strip.blend, Vesk::Game::kBlendAdditive);
    EXPECT_EQ(strip.colour >> 24, 127u) << "(140 - 80) * 255 / 120";
    // Only the two ends are checked: x runs from 240 to 560 and u from 0.1 to 0.9. The wave moves
    // a column up and down as a whole, so the bottom is measured from its own top and not from a
    // set height.
    for (int j : {0, 32}) {
        const Vesk::Game::Vertex2D& top = strip.vertices[2 * j];
        const Vesk::Game::Vertex2D& bottom = strip.vertices[2 * j + 1];
        EXPECT_FLOAT_EQ(top.x, 240.0f + 10.0f * float(j));
        EXPECT_FLOAT_EQ(bottom.y, top.y + 55.0f);
        EXPECT_FLOAT_EQ(top.u, (40.0f + 10.0f * float(j)) / 400.0f);
        EXPECT_FLOAT_EQ(top.v, 240.0f / 600.0f);
        EXPECT_FLOAT_EQ(bottom.v, 299.0f / 600.0f);
    }
    EXPECT_EQ(sheet->calls[1].colour >> 24, 0u) << "no entries yet";
}

} // namespace
