// The replay list over a scratch replay/ folder: what each kind of slot file shows, turning the
// pages, the slot that save mode reports, and what load mode plays.
#include "game/app/screens/ReplayPanel.h"

#include <unistd.h>

#include <filesystem>

#include "tests/game/app/SaveTestSupport.h"
#include "tests/platform/PermissionBits.h"
#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "game/app/saves/ReplayData.h"

namespace {

using namespace ScreenTesting;
namespace fs = std::filesystem;

// 2024-03-07 at noon, as a FILETIME.
constexpr uint64_t kMarch7 = (1709769600ull + 11644473600ull + 43200ull) * 10000000ull;
const std::wstring kNoName = L"__________";
const std::wstring kNone = L"(empty)";

std::wstring fileOf(int slot) {
    return Qor::ReplayFileName(slot);
}

// One stage of two steps, as the game writes it; name of two letters, so the difficulty is at
// byte 16, the ship at 20 and the first section's word count at 32.
void writeReplay(int slot, const std::wstring& name, int difficulty, int ship = 1,
                 uint64_t date = kMarch7, Qor::InputRecord record = {{1, 2}, {}, {}}) {
    ASSERT_TRUE(Qor::SaveReplay(fileOf(slot).c_str(), difficulty, ship, 77, name, date, record));
}

void patch(int slot, size_t at, uint8_t byte) {
    SaveTest::Bytes bytes = SaveTest::ReadAll(WideText::ToUtf8(fileOf(slot)));
    bytes.at(at) = byte;
    SaveTest::WriteAll(WideText::ToUtf8(fileOf(slot)), bytes);
}

class ReplayPanelTest : public RunScreenTest {
protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        fs::remove_all("replay");
        fs::create_directories("replay");
    }
    void TearDown() override {
        list.Reset();
        RunScreenTest::TearDown();
        fs::remove_all("replay");
    }
    // On the Frame over the parent, one frame before it reads input.
    void open() {
        App()->AddPanel(parentPanel);
        list = Vesk::MakePtr<Qor::ReplayPanel>(parentPanel.Get());
        App()->AddPanel(list);
        Play("29.");
    }
    void openToSave() {
        list = Vesk::MakePtr<Qor::ReplayPanel>(&chosen);
        App()->AddPanel(list);
        Play("29.");
    }

    Vesk::Ptr<RecordingParent> parentPanel = Vesk::MakePtr<RecordingParent>();
    Vesk::Ptr<Qor::ReplayPanel> list;
    int chosen = 100;
};

// A damaged slot shows its name and date and no difficulty; one that cannot be opened is empty.
TEST_F(ReplayPanelTest, EachSlotShowsWhatItsFileHolds) {
    writeReplay(0, L"AB", 2);
    writeReplay(2, L"CD", 7);
    writeReplay(3, L"EF", 1, 3);
    fs::create_directories("replay/rep_05.dat");
    writeReplay(5, L"GH", 0);
    fs::resize_file("replay/rep_06.dat", 12); // inside the date
    writeReplay(6, L"IJ", 0, 0, kMarch7, {});
    writeReplay(7, L"KL", 0, 0, kMarch7, Qor::InputRecord(4));
    writeReplay(8, L"MN", 0);
    patch(8, 32, 100); // a hundred words, two written
    writeReplay(9, L"OP", 0, 0, kMarch7 | 1ull << 63);
    struct Row {
        const char* name;
        std::wstring shownName, date, difficulty;
    } rows[] = {
        {"usable", L"AB", L"24/03/07", L" HARD "},
        {"no file", kNoName, kNone, kNone},
        {"difficulty 7", L"CD", L"24/03/07", kNone},
        {"ship 3", L"EF", L"24/03/07", kNone},
        {"a folder of the slot's name", kNoName, kNone, kNone},
        {"a cut header", L"", kNone, kNone},
        {"no section", L"IJ", L"24/03/07", kNone},
        {"four sections", L"KL", L"24/03/07", kNone},
        {"words past the end", L"MN", L"24/03/07", kNone},
        {"a date the system rejects", L"OP", kNone, L" EASY "},
    };
    Qor::ReplayPanel panel(&chosen);
    for (int i = 0; i < Qor::ReplayPanel::kRows; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(ReadText(panel.names[i]), rows[i].shownName);
        EXPECT_EQ(ReadText(panel.dates[i]), rows[i].date);
        EXPECT_EQ(ReadText(panel.difficulties[i]), rows[i].difficulty);
    }
    EXPECT_EQ(ReadText(panel.highlightedLabels[0]), L"01.");
    EXPECT_EQ(ReadText(panel.labels[9]), L"*1*0*.");
}

TEST_F(ReplayPanelTest, AnUnreadableFileIsAnEmptySlot) {
    writeReplay(0, L"AB", 2);
    fs::permissions("replay/rep_01.dat", fs::perms::none);
    {
        TestSupport::PermissionBitsBind bind;
        Qor::ReplayPanel panel(&chosen);
        EXPECT_EQ(ReadText(panel.names[0]), kNoName);
        EXPECT_EQ(ReadText(panel.dates[0]), kNone);
    }
    fs::permissions("replay/rep_01.dat", fs::perms::owner_all);
}

// Every page is read again from the files as it is shown.
TEST_F(ReplayPanelTest, PagesWrapBothWays) {
    openToSave();
    writeReplay(50, L"ZZ", 1);
    Play("L");
    EXPECT_EQ(list->page, 5);
    for (int i = 0; i < Qor::ReplayPanel::kRows; ++i)
        EXPECT_EQ(ReadText(list->highlightedLabels[i]), std::to_wstring(51 + i) + L".");
    EXPECT_EQ(ReadText(list->names[0]), L"ZZ");
    EXPECT_EQ(ReadText(list->difficulties[0]), L"NORMAL");
    Play(". G");
    EXPECT_EQ(list->page, 0);
    EXPECT_EQ(ReadText(list->highlightedLabels[0]), L"01.");
    Play(". U");
    EXPECT_EQ(list->row, 9);
    Play(". D");
    EXPECT_EQ(list->row, 0);
}

TEST_F(ReplayPanelTest, SaveModeReportsTheSlotAndClosesAtOnce) {
    struct Case {
        const char* script;
        int slot;
        int row;
        std::vector<std::string> sounds;
    } cases[] = {
        {"G . G . D . D . D . Z", 23, 3, {"sound/ok.wav"}},
        {"D . X", -1, 1, {"sound/cancel.wav"}},
        {"XZ", -1, 0, {"sound/cancel.wav"}},
        {"DZ", 0, 1, {"sound/ok.wav"}}, // the move comes after the choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        writeReplay(23, L"AB", 2); // occupied or not, alike
        openToSave();
        Play(c.script);
        EXPECT_EQ(chosen, c.slot);
        EXPECT_TRUE(list->closed);
        EXPECT_TRUE(App()->panels.empty()) << "closed in that update";
        EXPECT_EQ(list->row, c.row);
        EXPECT_EQ(Sounds(), c.sounds);
        TearDown();
    }
}

TEST_F(ReplayPanelTest, LoadModePlaysOnlyAUsableSlot) {
    writeReplay(0, L"AB", 2, 1);
    writeReplay(1, L"CD", 7);
    struct Case {
        const char* script;
        bool plays;
        std::vector<std::string> sounds;
    } cases[] = {
        {"D . Z", false, {}},                // difficulty 7
        {"D . D . R", false, {}},            // no file
        {"XZ", false, {"sound/cancel.wav"}}, // Cancel alone acts
        {"R", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        App()->panels.clear();
        Sounds().clear();
        parentPanel->backs = 0;
        open();
        Play(c.script);
        if (!c.plays) {
            EXPECT_EQ(App()->panels.size(), 2u);
            EXPECT_EQ(Sounds(), c.sounds);
            continue;
        }
        ASSERT_EQ(App()->panels.size(), 1u);
        auto* run = PanelAt<Qor::GamePanel>();
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->replay);
        EXPECT_EQ(run->difficulty, 2);
        EXPECT_EQ(run->ship, 1);
        EXPECT_EQ(run->seed, 77u);
        EXPECT_TRUE(Sounds().empty());
    }
}

// The list slides out while the title fades back in, and closes 30 frames later.
TEST_F(ReplayPanelTest, LoadModeCancelSlidesOut) {
    open();
    Play("X");
    EXPECT_EQ(parentPanel->backs, 1);
    EXPECT_EQ(list->fade.counter, -1);
    Play("27. Z");
    EXPECT_EQ(App()->panels.size(), 2u);
    Play(".");
    EXPECT_EQ(App()->panels.size(), 1u);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/cancel.wav"});
}

} // namespace

namespace {

using namespace ScreenTesting;

// Drawn alone on the device: the rows in place when still, slid right while entering, nothing
// at the start of the slide.
TEST(ReplayPanelDrawTest, RowsSlideInFromTheRight) {
    int chosen = 0;
    auto list = Vesk::MakePtr<Qor::ReplayPanel>(&chosen);
    const Rect label{30, 20, 40, 32}, shifted{80, 20, 40, 32}, page{0, 0, 800, 600};
    list->fade.counter = 30;
    EXPECT_FALSE(AnyLit(DrawAndRead(list.Get(), page)));
    list->fade.counter = 15;
    EXPECT_FALSE(AnyLit(DrawAndRead(list.Get(), label)));
    EXPECT_TRUE(AnyLit(DrawAndRead(list.Get(), shifted)));
    list->fade.counter = 0;
    EXPECT_TRUE(AnyLit(DrawAndRead(list.Get(), label)));
    EXPECT_TRUE(AnyLit(DrawAndRead(list.Get(), {100, 380, 210, 32}))) << "row 9's underscores";
}

} // namespace
