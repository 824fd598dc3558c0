// The sub-screens drawn on the real device: their content lands where it belongs, the cursor's
// highlight shows, and all four run on the Frame's main loop.
#include <functional>

#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "framework/game/Frame.h"
#include "game/app/screens/ConfigPanel.h"
#include "game/app/screens/MusicPanel.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/ScorePanel.h"

namespace {

using namespace ScreenTesting;

// The cursor's place is drawn, and drawn differently once the cursor has moved away.
void expectHighlight(Vesk::Game::Panel* panel, Rect place, const std::function<void()>& moveAway,
                     const char* name) {
    // Both readings use the same rectangle and must both be lit, so a cursor place that is drawn
    // in just one of the two states can't pass as a highlight.
    std::vector<uint32_t> highlighted = DrawAndRead(panel, place);
    moveAway();
    std::vector<uint32_t> normal = DrawAndRead(panel, place);
    EXPECT_TRUE(AnyLit(highlighted)) << name;
    EXPECT_TRUE(AnyLit(normal)) << name;
    EXPECT_NE(highlighted, normal) << name;
}

TEST(SubScreenDrawTest, EachScreenHighlightsItsCursor) {
    RecordingParent parent;
    std::wstring name;
    auto entry = Vesk::MakePtr<Qor::NameEntryPanel>(&name);
    expectHighlight(
        entry.Get(), {238, 280, 26, 32}, [&] { entry->column = 1; }, "name entry");
    // END lies ten 26-pixel columns and seven 33-pixel rows from the first cell: 238 + 260 = 498
    // and 280 + 231 = 511. It is three columns wide, and column 12 is the last of them.
    entry->column = 12;
    entry->row = 7;
    expectHighlight(
        entry.Get(), {498, 511, 78, 40}, [&] { entry->column = 0; }, "END");

    auto config = Vesk::MakePtr<Qor::ConfigPanel>(&parent);
    ReleaseInput();
    // The screen has to finish sliding in before its fixed rectangle is read.
    SlideIn(config.Get());
    expectHighlight(
        config.Get(), {200, 60, 85, 34}, [&] { config->cursor = 1; }, "config");

    Qor::LoadMusicRoomData().flag[0] = 1;
    auto music = Vesk::MakePtr<Qor::TitlePanel::MusicPanel>(&parent);
    ReleaseInput();
    SlideIn(music.Get());
    expectHighlight(
        music.Get(), {100, 160, 128, 21}, [&] { music->cursor = 1; }, "music room");
}

TEST(SubScreenDrawTest, ScoresEndAtTheRightEdgeOfTheList) {
    RecordingParent parent;
    // Expects the rows of an empty table, so no score.dat may be in the working folder.
    auto scores = Vesk::MakePtr<Qor::ScorePanel>(&parent);
    ReleaseInput();
    SlideIn(scores.Get());
    EXPECT_TRUE(AnyLit(DrawAndRead(scores.Get(), {749, 70, 21, 32}))) << "the score 0";
    // The score 0 fills x 749 to 769; nothing may be lit from 771 to the edge at 800.
    EXPECT_FALSE(AnyLit(DrawAndRead(scores.Get(), {771, 70, 29, 400}))) << "right of the scores";
    EXPECT_TRUE(AnyLit(DrawAndRead(scores.Get(), {80, 70, 147, 32}))) << "No Name";
    EXPECT_TRUE(AnyLit(DrawAndRead(scores.Get(), {100, 20, 190, 45}))) << "difficulty heading";
}

// Closes every panel after a number of frames.
class Closer : public Vesk::Game::Panel {
public:
    explicit Closer(int frames) : frames(frames) {}
    void Update() override {
        // Fires when the count reaches exactly 0, so frames must start at 1 or more.
        if (--frames == 0) Vesk::Game::Frame::GetInstance()->CloseAllPanels();
    }
    void Draw2D(Vesk::Game::Graphics2D*) override {}
    int frames;
};

TEST(SubScreenDrawTest, AllFourRunOnTheMainLoop) {
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    // Held by a Ptr here as well, because backs is read after the Frame has let go of its panels.
    auto parent = Vesk::MakePtr<RecordingParent>();
    std::wstring name = L"kept";
    frame->AddPanel(parent);
    frame->AddPanel(Vesk::MakePtr<Qor::ScorePanel>(parent.Get()));
    frame->AddPanel(Vesk::MakePtr<Qor::TitlePanel::MusicPanel>(parent.Get()));
    frame->AddPanel(Vesk::MakePtr<Qor::ConfigPanel>(parent.Get()));
    frame->AddPanel(Vesk::MakePtr<Qor::NameEntryPanel>(&name));
    // Ends the main loop: in its 40th update it empties the stack, and Run() can return.
    frame->AddPanel(Vesk::MakePtr<Closer>(40));
    frame->Run();
    EXPECT_TRUE(frame->panels.empty());
    EXPECT_EQ(parent->backs, 0);
    // The name entry writes through the pointer it was given; with no name confirmed, the text
    // must stay as it was.
    EXPECT_EQ(name, L"kept");
}

} // namespace
