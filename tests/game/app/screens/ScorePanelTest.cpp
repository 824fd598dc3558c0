// The score list: the pages of a score.dat made here, browsing from the title, closing after a
// name entry, and the score, date and name images.
#include "game/app/screens/ScorePanel.h"

#include <dinput.h>
#include <windows.h>

#include <chrono>
#include <filesystem>

#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "game/app/saves/ScoreData.h"

namespace {

using namespace ScreenTesting;
using Qor::ScorePanel;

// Noon of the day, in 100-ns units since 1601-01-01.
uint64_t localFileTime(int year, int month, int day) {
    using namespace std::chrono;
    // The parameter year hides the chrono type of that name, hence the qualified call.
    const auto days = sys_days(std::chrono::year(year) / month / day) - sys_days(1601y / 1 / 1);
    // The cast comes before the multiplication because a day count of about 150000 times 86400
    // seconds is already past 32 bits. Ten million ticks of 100 ns make a second.
    return (uint64_t(days.count()) * 86400 + 12 * 3600) * 10000000;
}

// Every table's best entry is named after its table; rank r of table (d, s) scores
// 1000 * (9 - r) + 10 * d + s.
Qor::ScoreData fixture() {
    // Name and date are set on different ranks, so one table shows a named row without a date
    // (rank 0) and a dated row without a name (rank 1).
    Qor::ScoreData data;
    for (int d = 0; d < Qor::kScoreDifficulties; ++d)
        for (int s = 0; s < Qor::kScoreShips; ++s)
            for (int r = 0; r < Qor::kScoreRanks; ++r) {
                const int e = Qor::ScoreData::Index(d, s, r);
                // Rank 0 of table (1, 2) scores 9000 + 10 + 2 = 9012, so the last two digits tell
                // which table a score came from.
                data.score[e] = uint32_t(1000 * (9 - r) + 10 * d + s);
                if (r == 0) data.name[e] = L"D" + std::to_wstring(d) + L"S" + std::to_wstring(s);
                // The year carries the difficulty and the day the ship: table (1, 2) gives 7 March
                // 2011.
                if (r == 1) data.date[e] = localFileTime(2010 + d, 3, 5 + s);
            }
    return data;
}

// Removes score.dat before and after the test, since the panel reads it from the working folder
// and a file left by another test would fill the rows.
class ScorePanelTest : public SubScreenTest<ScorePanel> {
protected:
    void SetUp() override {
        SubScreenTest::SetUp();
        std::filesystem::remove("score.dat");
    }
    void TearDown() override {
        SubScreenTest::TearDown();
        std::filesystem::remove("score.dat");
    }
};

TEST_F(ScorePanelTest, BrowsingWrapsOverTheNineTablesOfScoreDat) {
    // The file has to be there before the panel is built, because the rows are filled during
    // construction.
    ASSERT_TRUE(Qor::SaveScoreData(fixture(), L"score.dat"));
    // The steps run in order on one panel, so each expected table follows from the row before. A
    // key acts when newly pressed, which is why a released frame stands before the same key is
    // used again; a different key can follow directly.
    struct Step {
        const char* name;
        std::vector<int> keys;
        int difficulty, ship;
    } steps[] = {
        {"opens on NORMAL, ship 0", {}, 1, 0},
        {"left wraps to ship 2", {DIK_LEFT}, 1, 2},
        {"(released)", {}, 1, 2},
        {"left", {DIK_LEFT}, 1, 1},
        {"right", {DIK_RIGHT}, 1, 2},
        {"(released)", {}, 1, 2},
        {"right wraps to ship 0", {DIK_RIGHT}, 1, 0},
        {"up", {DIK_UP}, 0, 0},
        {"(released)", {}, 0, 0},
        {"up wraps to HARD", {DIK_UP}, 2, 0},
        {"down wraps to EASY, never to the fourth", {DIK_DOWN}, 0, 0},
        {"(released)", {}, 0, 0},
        {"down and right at once", {DIK_DOWN, DIK_RIGHT}, 1, 1},
        {"decide does nothing", {DIK_Z}, 1, 1},
    };
    panel = Vesk::MakePtr<ScorePanel>(&parent);
    slideIn();
    for (const Step& s : steps) {
        // Cleared per step, so the check at the end of the loop shows that neither browsing nor
        // Decide makes a sound.
        Sounds().clear();
        frame(s.keys);
        const int d = s.difficulty, sh = s.ship;
        ASSERT_EQ(panel->difficulty, d) << s.name;
        ASSERT_EQ(panel->ship, sh) << s.name;
        const std::wstring table = L"D" + std::to_wstring(d) + L"S" + std::to_wstring(sh);
        EXPECT_EQ(ReadText(panel->names[0]), table) << s.name;
        EXPECT_EQ(ReadText(panel->names[1]), L"No Name") << s.name;
        EXPECT_EQ(ReadText(panel->dates[0]), L"(empty)") << s.name;
        // Table (1, 2) expects "11/03/07", the date the fixture gave its second rank.
        EXPECT_EQ(ReadText(panel->dates[1]),
                  L"1" + std::to_wstring(d) + L"/03/0" + std::to_wstring(5 + sh))
            << s.name;
        // The score's last three digits: 9012 reads "9,012", and the ninth rank of the same table
        // "1,012".
        const std::wstring tail = L"0" + std::to_wstring(d) + std::to_wstring(sh);
        EXPECT_EQ(ReadText(panel->scores[0]), L"9," + tail) << s.name;
        EXPECT_EQ(ReadText(panel->scores[8]), L"1," + tail) << s.name;
        EXPECT_TRUE(Sounds().empty()) << s.name;
    }
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(ReadText(panel->rankLabels[r]), std::to_wstring(r + 1) + L".");
    EXPECT_FALSE(panel->closed);
    EXPECT_EQ(parent.backs, 0);
}

TEST_F(ScorePanelTest, WithoutScoreDatEveryRowIsEmpty) {
    panel = Vesk::MakePtr<ScorePanel>(&parent);
    // Read straight after construction, with no update in between. A missing file gives the same
    // rows as a table nobody has entered.
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(ReadText(panel->names[r]), L"No Name") << r;
        EXPECT_EQ(ReadText(panel->dates[r]), L"(empty)") << r;
        EXPECT_EQ(ReadText(panel->scores[r]), L"0") << r;
    }
}

TEST_F(ScorePanelTest, CancelFromTheTitleSlidesOutAndReadsNothingMore) {
    panel = Vesk::MakePtr<ScorePanel>(&parent);
    slideIn();
    // Left would wrap ship 0 to 2, so an unchanged ship shows that Cancel was handled first and
    // ended the reading of input.
    frame({DIK_ESCAPE, DIK_LEFT});
    EXPECT_EQ(panel->ship, 0) << "nothing else is read once Cancel acts";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/cancel.wav"});
    EXPECT_EQ(parent.backs, 1);
    EXPECT_EQ(panel->fade.counter, -1);
    // Right and X alternate, so both keep arriving as new presses during the slide. Neither may
    // browse, sound again or call the parent a second time.
    for (int i = 0; i < 28; ++i)
        frame({i % 2 ? DIK_X : DIK_RIGHT});
    EXPECT_FALSE(panel->closed);
    EXPECT_EQ(panel->ship, 0);
    // The 29th frame after the one that took Cancel is the one that closes the panel.
    frame({});
    EXPECT_TRUE(panel->closed);
    EXPECT_EQ(parent.backs, 1);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(ScorePanelTest, AfterANameEntryDecideOrCancelClosesAtOnce) {
    struct Case {
        const char* name;
        std::vector<int> keys;
    } cases[] = {
        {"decide", {DIK_Z}},
        {"cancel", {DIK_X}},
        {"both", {DIK_RETURN, DIK_ESCAPE}},
    };
    // The table is handed over in memory, as after a name entry; no score.dat exists in this test.
    auto shared = Vesk::MakePtr<Qor::ScoreData, 0, Vesk::NormalStaticAllocator>(fixture());
    for (const Case& c : cases) {
        // Lets go of the previous case's keys so that this case's keys count as newly pressed.
        ReleaseInput();
        panel = Vesk::MakePtr<ScorePanel>(shared, 2, 1);
        EXPECT_EQ(ReadText(panel->names[0]), L"D2S1") << c.name;
        // The panel holds the very object it was given, not a copy of it.
        EXPECT_EQ(panel->data.Get(), shared.Get()) << c.name;
        slideIn();
        frame({DIK_LEFT, DIK_DOWN});
        EXPECT_EQ(panel->ship, 1) << c.name << ": no browsing";
        EXPECT_EQ(panel->difficulty, 2) << c.name;
        Sounds().clear();
        // Decide and Cancel share one sound here, even when both are pressed together, and the
        // panel closes in the same frame without sliding out.
        frame(c.keys);
        EXPECT_TRUE(panel->closed) << c.name;
        EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/cancel.wav"}) << c.name;
    }
    // This form of the panel is built without a parent, so the fixture's parent hears nothing.
    EXPECT_EQ(parent.backs, 0);
}

TEST_F(ScorePanelTest, ScoreImagesGroupDigitsWithCommas) {
    struct Case {
        // A digit advances 21 pixels; a comma is set one pixel back into the digit before it and
        // advances 10, adding 9 in all. For 1000 the comma stands at 21 - 1 = 20, the next digit
        // at 30, and the width is 4 * 21 + 9 = 93.
        uint32_t score;
        uint32_t width;
        std::wstring text;
        std::vector<uint32_t> x; // of each member, left to right
    } cases[] = {
        {0, 21, L"0", {0}},
        {7, 21, L"7", {0}},
        {999, 63, L"999", {0, 21, 42}},
        {1000, 93, L"1,000", {0, 20, 30, 51, 72}},
        {1234567, 165, L"1,234,567", {0, 20, 30, 51, 72, 92, 102, 123, 144}},
        {100000, 135, L"100,000", {0, 21, 42, 62, 72, 93, 114}},
        {4294967295u, 237, L"4,294,967,295", {}},
    };
    for (const Case& c : cases) {
        Vesk::Ptr<Vesk::Game::Image> image = Qor::MakeScoreImage(c.score);
        EXPECT_EQ(image->GetWidth(), c.width) << c.score;
        EXPECT_EQ(image->GetHeight(), 32u) << c.score;
        EXPECT_EQ(ReadText(image), c.text) << c.score;
        // An empty list means that the positions aren't checked for this score, just its size and
        // text.
        if (c.x.empty()) continue;
        auto* plural = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
        std::vector<uint32_t> x;
        for (const auto& m : plural->members)
            x.push_back(m.x);
        EXPECT_EQ(x, c.x) << c.score;
    }
}

TEST_F(ScorePanelTest, DatesReadYearMonthDay) {
    struct Case {
        const char* name;
        // Zero stands for no date, while 1 is a real time on 1 January 1601. Windows refuses a
        // FILETIME with the top bit set, and the text is then empty.
        uint64_t time;
        std::wstring text;
    } cases[] = {
        {"no date", 0, L""},
        {"5 March 2012", localFileTime(2012, 3, 5), L"12/03/05"},
        {"31 December 1999", localFileTime(1999, 12, 31), L"99/12/31"},
        {"the first FILETIME day", 1, L"01/01/01"},
        {"a time the system rejects", uint64_t(1) << 63, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qor::FormatScoreDate(c.time), c.text) << c.name;
}

TEST_F(ScorePanelTest, NamesOutsideTheGridShowTheBlankCell) {
    Qor::ScoreData data;
    // Table (1, 0) is the one the panel opens on, so rank 0 is visible without browsing.
    data.name[Qor::ScoreData::Index(1, 0, 0)] = L"Aあ,";
    data.date[Qor::ScoreData::Index(1, 0, 0)] = uint64_t(1) << 63;
    ASSERT_TRUE(Qor::SaveScoreData(data, L"score.dat"));
    panel = Vesk::MakePtr<ScorePanel>(&parent);
    EXPECT_EQ(ReadText(panel->names[0]), L"A ,") << "the blank cell, which shows like a space";
    // A date that can't be formatted leaves the row without a date image, just like a date of
    // zero.
    EXPECT_EQ(ReadText(panel->dates[0]), L"(empty)");
}

} // namespace
