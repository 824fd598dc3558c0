// The filing of a finished run on the Frame's stack: recorded keys per frame, the message boxes
// answered by a recorder; the screens it pushes, score.dat's bytes, the replay files and the
// boxes, for a table of runs and of damaged save files.
#include "game/app/screens/TitleBackPanel.h"

#include <platform_test.h>

#include <filesystem>
#include <fstream>

#include "tests/game/app/SaveTestSupport.h"
#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/ReplayPanel.h"
#include "game/app/screens/ScorePanel.h"
#include "game/app/screens/TitlePanel.h"

namespace {

using namespace ScreenTesting;
namespace fs = std::filesystem;
using SaveTest::Bytes;

// The table, the filed runs and the later lookups in score.dat share this difficulty and ship, so
// a change here moves them together.
constexpr int kDifficulty = 1, kShip = 0;
constexpr uint32_t kSeed = 4242;
// "The score could not be saved." and, below, "The replay could not be saved."
const std::wstring kScoreBox = L"スコアを保存できませんでした。";
const std::wstring kReplayBox = L"リプレイを保存できませんでした。";

// Name entry: wait out its delay, type the first grid character "A", go to END and take it.
const std::string kNameA = "30. Z . U . L . Z ";
// The score list after a name entry closes on Decide once it has slid in.
const std::string kCloseScores = "30. R ";

// What lies on the disk before the filing starts: no score.dat, a full table, a score.dat that
// can't be used, a full table with an unusable first replay slot, a folder in the place of
// score.dat, or a plain file in the place of the replay folder.
enum class Files { None, Table, Damaged, UnusableSlot, ScoreFolder, ReplayFile };

// NORMAL, ship 0 holds 900, 800 ... 100 under the name "P".
Qor::ScoreData table() {
    // Nine scores in steps of 100, so 550 belongs behind 900, 800, 700 and 600 at index 4, and 100
    // merely equals the ninth.
    Qor::ScoreData data;
    for (int r = 0; r < Qor::kScoreRanks; ++r) {
        const int i = Qor::ScoreData::Index(kDifficulty, kShip, r);
        data.name[i] = L"P";
        data.score[i] = uint32_t(900 - 100 * r);
        // A date in 1601, which can't be mistaken for the current day given to a new entry.
        data.date[i] = 1;
    }
    return data;
}

// Three sections with an empty one in the middle, so a replay that drops or shifts empty sections
// is noticed. A record that isn't empty also makes the filing ask whether to save a replay.
Qor::InputRecord recorded() {
    Qor::InputRecord record(3);
    record[0] = {1, 2, 0x7F};
    record[2] = {0x20};
    return record;
}

// Runs the filing on the Frame's stack in a clean working folder and notes which screens appear
// and which message boxes are raised. A test calls prepare() first, then file(), then play(),
// because the filing looks at score.dat as soon as it is built.
class TitleBackPanelTest : public RunScreenTest {
protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        // Also clears what an earlier case left, since the table test calls SetUp() itself for
        // every row.
        clean();
        fs::create_directory("replay");
        boxes.clear();
        screens.clear();
        seen.clear();
        scoreList = nullptr;
        filing.Reset();
        // Takes the place of the real message box, which would wait for a click. The texts are
        // kept for comparison, and caption and type are checked on the spot.
        PlatformTest::SetMessageBoxHandler(
            [this](const std::wstring& text, const std::wstring& caption, UINT type) {
                EXPECT_EQ(caption, L"Karvelle　～Tessmoor～");
                EXPECT_EQ(type, UINT(MB_OK | MB_ICONWARNING));
                boxes.push_back(text);
                return IDOK;
            });
    }
    void TearDown() override {
        // The handler captures this, so it must be gone before the fixture is.
        PlatformTest::SetMessageBoxHandler(nullptr);
        PlatformTest::SetFileCallHook(nullptr);
        seen.clear();
        RunScreenTest::TearDown();
        clean();
    }
    static void clean() {
        // remove_all copes with either kind of entry, as a case may have made score.dat a folder
        // or replay a file, and it accepts a missing one.
        fs::remove_all("score.dat");
        fs::remove_all("replay");
    }

    void prepare(Files files) {
        switch (files) {
        case Files::None:
            break;
        case Files::Table:
            SaveTest::WriteAll("score.dat", table().ToBytes());
            break;
        case Files::Damaged:
            SaveTest::WriteAll("score.dat", {0xFF, 0xFF, 1});
            break;
        case Files::UnusableSlot:
            SaveTest::WriteAll("score.dat", table().ToBytes());
            SaveTest::WriteAll("replay/rep_01.dat", {0xFF, 0xFF, 1});
            break;
        case Files::ScoreFolder:
            fs::create_directory("score.dat");
            break;
        case Files::ReplayFile:
            SaveTest::WriteAll("score.dat", table().ToBytes());
            // SetUp() made this folder; it has to go before a file can take its name.
            fs::remove_all("replay");
            SaveTest::WriteAll("replay", {1, 2, 3});
            break;
        }
    }
    void file(uint32_t score, const Qor::InputRecord& record) {
        filing = Vesk::MakePtr<Qor::TitleBackPanel>(score, kDifficulty, kShip, kSeed, record);
        App()->AddPanel(filing);
        // Marked as seen, so the filing isn't listed among the screens it pushes.
        seen.push_back(filing);
    }
    // Frames of keys; every panel that appears is named in screens.
    void play(const std::string& script) {
        // Looks at the stack after each frame, because a screen may come and go within one script
        // and would be missed at the end.
        for (const std::vector<int>& keys : FramesOf(script)) {
            UpdateFrame(keys);
            noteNewPanels();
        }
    }
    void noteNewPanels() {
        for (const Vesk::Ptr<Vesk::Game::Panel>& p : App()->panels) {
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            // Keeping a reference holds the panel in memory after it closes. A later panel
            // therefore can't get the same address and pass for one already seen.
            seen.push_back(p);
            screens.push_back(nameOf(p.Get()));
            if (auto* list = dynamic_cast<Qor::ScorePanel*>(p.Get())) scoreList = list;
        }
    }
    static std::string nameOf(Vesk::Game::Panel* p) {
        if (dynamic_cast<Qor::NameEntryPanel*>(p)) return "name";
        if (dynamic_cast<Qor::ScorePanel*>(p)) return "scores";
        if (dynamic_cast<Qor::ReplayPanel*>(p)) return "replays";
        if (dynamic_cast<Qor::TitlePanel*>(p)) return "title";
        // A screen nobody expected turns up in the list under this name and fails the comparison.
        return "other";
    }
    static std::vector<std::string> replayFiles() {
        std::vector<std::string> names;
        // One case puts a plain file here, on which directory_iterator would throw. The order of
        // the names is the file system's, which is enough while a case expects one file at most.
        if (fs::is_directory("replay"))
            for (const auto& entry : fs::directory_iterator("replay"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    Vesk::Ptr<Qor::TitleBackPanel> filing;
    std::vector<Vesk::Ptr<Vesk::Game::Panel>> seen;
    std::vector<std::string> screens;
    std::vector<std::wstring> boxes;
    // A plain pointer to the latest score list. It stays valid after the list closes because seen
    // holds a reference, and it is reset in SetUp().
    Qor::ScorePanel* scoreList = nullptr;
};

TEST_F(TitleBackPanelTest, FilesRunsAndSaveFiles) {
    struct Case {
        const char* name;
        Files files;
        uint32_t score;
        bool recorded;
        // A leading "." passes the first update, which tests the record before any question is up;
        // keys held in it answer nothing. "LZ" moves to Yes and takes it in one frame, and Z or R
        // alone takes the default No.
        std::string script;
        std::vector<std::string> screens;
        // With the table on disk 550 lands at 4; with a missing or damaged file the table counts
        // as empty and the run comes first, at 0.
        int rank; // where "A" is in the table afterwards; -1: not entered
        bool scoreFileKept;
        // Slots count through the pages from rep_01. Two steps right and three down reach rep_24,
        // which fits ten rows a page: 2 * 10 + 3 + 1.
        std::vector<std::string> replays;
        std::vector<std::wstring> boxes;
    } cases[] = {
        {"equal to the ninth: no name",
         Files::Table,
         100,
         true,
         ". R .",
         {"title"},
         -1,
         true,
         {},
         {}},
        {"ranking: name, score.dat, the list; No",
         Files::Table,
         550,
         true,
         kNameA + kCloseScores + ". R .",
         {"name", "scores", "title"},
         4,
         false,
         {},
         {}},
        {"a damaged score.dat is filed over as empty",
         Files::Damaged,
         550,
         false,
         kNameA + kCloseScores + ". .",
         {"name", "scores", "title"},
         0,
         false,
         {},
         {}},
        {"a ranking continued run: no question",
         Files::None,
         550,
         false,
         kNameA + kCloseScores + ". .",
         {"name", "scores", "title"},
         0,
         false,
         {},
         {}},
        {"low score, empty record: the title in the second update",
         Files::Table,
         50,
         false,
         ". .",
         {"title"},
         -1,
         true,
         {},
         {}},
        {"No is the default", Files::Table, 50, true, ". Z .", {"title"}, -1, true, {}, {}},
        {"Right takes Yes back",
         Files::Table,
         50,
         true,
         ". L . G . Z .",
         {"title"},
         -1,
         true,
         {},
         {}},
        {"Yes, then the list cancelled",
         Files::Table,
         50,
         true,
         ". LZ 30. X . .",
         {"replays", "title"},
         -1,
         true,
         {},
         {}},
        {"Yes, row 3 of page 2, a name",
         Files::Table,
         50,
         true,
         ". L . R 30. G . G . D . D . D . R . " + kNameA + ". .",
         {"replays", "name", "title"},
         -1,
         true,
         {"rep_24.dat"},
         {}},
        {"the first slot is rep_01",
         Files::Table,
         50,
         true,
         ". LZ 30. Z . " + kNameA + ". .",
         {"replays", "name", "title"},
         -1,
         true,
         {"rep_01.dat"},
         {}},
        {"an unusable slot is written over",
         Files::UnusableSlot,
         50,
         true,
         ". LZ 30. Z . " + kNameA + ". .",
         {"replays", "name", "title"},
         -1,
         true,
         {"rep_01.dat"},
         {}},
        {"a Decide held as the filing is pushed answers nothing",
         Files::Table,
         50,
         true,
         "LZ 5. Z .",
         {"title"},
         -1,
         true,
         {},
         {}},
        {"score.dat a folder: box, list, question",
         Files::ScoreFolder,
         550,
         true,
         kNameA + kCloseScores + ". R .",
         {"name", "scores", "title"},
         -1,
         false,
         {},
         {kScoreBox}},
        {"\"replay\" a file: box, title",
         Files::ReplayFile,
         50,
         true,
         ". LZ 30. Z . " + kNameA + ". .",
         {"replays", "name", "title"},
         -1,
         true,
         {},
         {kReplayBox}},
    };
    // The base class's set-up and tear-down run once per row, besides the calls the test framework
    // makes around the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prepare(c.files);
        // Read before file(), which could already change it. A missing score.dat or a folder gives
        // no bytes, and such rows don't ask for the comparison.
        const Bytes before =
            fs::is_regular_file("score.dat") ? SaveTest::ReadAll("score.dat") : Bytes();
        // An empty record stands for a continued run, which has no replay to offer.
        file(c.score, c.recorded ? recorded() : Qor::InputRecord());
        play(c.script);
        EXPECT_EQ(screens, c.screens);
        // Whatever path was taken, the title must be the one panel left.
        ASSERT_EQ(App()->panels.size(), 1u);
        EXPECT_NE(PanelAt<Qor::TitlePanel>(), nullptr);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(replayFiles(), c.replays);
        for (const std::string& name : c.replays) {
            // A file with the right name isn't enough; it must also open as a usable replay.
            Vesk::Ptr<Qor::ReplayData> replay =
                Qor::OpenReplay(WideText::FromUtf8("replay/" + name).c_str());
            EXPECT_TRUE(replay && replay->usable) << name;
        }
        if (c.scoreFileKept) {
            EXPECT_EQ(SaveTest::ReadAll("score.dat"), before) << "score.dat untouched";
        }
        if (c.rank >= 0) {
            Vesk::Ptr<Qor::ScoreData> data = Qor::LoadScoreData();
            const int i = Qor::ScoreData::Index(kDifficulty, kShip, c.rank);
            EXPECT_EQ(data->name[i], L"A");
            EXPECT_EQ(data->score[i], c.score);
            // Compares the formatted day, so the seconds between the filing and this check don't
            // matter.
            EXPECT_EQ(Qor::FormatScoreDate(data->date[i]),
                      Qor::FormatScoreDate(Qor::GetLocalFileTime()));
            ASSERT_NE(scoreList, nullptr);
            // The list was built from the table the filing had just changed, so the new name must
            // stand at the same rank as in the file.
            EXPECT_EQ(ReadText(scoreList->names[c.rank]), L"A") << "the list shows it";
            EXPECT_EQ(ReadText(scoreList->dates[c.rank]),
                      Qor::FormatScoreDate(Qor::GetLocalFileTime()));
        }
        TearDown();
    }
}

// The shortest path: the record test in the first update, the title in the second.
TEST_F(TitleBackPanelTest, ShortestPathTakesTwoUpdates) {
    // Without a score.dat the table is empty and its ninth score is 0, which a score of 0 doesn't
    // beat; the empty record leaves out the question. Neither detour is taken.
    file(0, Qor::InputRecord());
    play(".");
    EXPECT_EQ(filing->state, Qor::TitleBackPanel::kToTitle);
    EXPECT_TRUE(screens.empty());
    play(".");
    EXPECT_EQ(screens, std::vector<std::string>{"title"});
}

// Both entries write one name field; the second starts empty and names the replay ("B").
TEST_F(TitleBackPanelTest, TheReplayFileHoldsTheRun) {
    prepare(Files::Table);
    file(550, recorded());
    // After the list closes, this answers Yes, picks the slot of rep_24 and types one cell to the
    // right of "A". From column 1, Up wraps to the last row, and two steps left go through column
    // 0 and wrap to END.
    play(kNameA + kCloseScores +
         ". L . R 30. G . G . D . D . D . R . 30. G . Z . U . L . L . Z . .");
    EXPECT_EQ(screens, (std::vector<std::string>{"name", "scores", "replays", "name", "title"}));
    Vesk::Ptr<Qor::ReplayData> replay = Qor::OpenReplay(L"replay/rep_24.dat");
    ASSERT_TRUE(replay);
    ASSERT_TRUE(replay->usable);
    EXPECT_EQ(replay->name, L"B");
    EXPECT_EQ(replay->difficulty, uint32_t(kDifficulty));
    EXPECT_EQ(replay->ship, uint32_t(kShip));
    EXPECT_EQ(replay->seed, kSeed);
    EXPECT_EQ(Qor::FormatScoreDate(replay->date), Qor::FormatScoreDate(Qor::GetLocalFileTime()));
    // Brings in the recorded input, which the checks below read through sections and Word.
    replay->ReadSections();
    const Qor::InputRecord record = recorded();
    // The counts must agree before the sections are indexed.
    ASSERT_EQ(replay->sections.Count(), record.size());
    for (size_t s = 0; s < record.size(); ++s)
        for (size_t i = 0; i < record[s].size(); ++i)
            EXPECT_EQ(replay->Word(uint32_t(s), uint32_t(i)), record[s][i]) << s << ", " << i;
    EXPECT_FALSE(replay->sections[1]) << "an empty section stays empty";
}

// An unreadable score.dat (its opening refused, as for a file without read permission) reads
// as empty, so the run ranks; it is not written over, and the player is told the score was
// not kept.
TEST_F(TitleBackPanelTest, AnUnreadableScoreFileIsKept) {
    prepare(Files::Table);
    // Taken before the hook is set, so the comparison starts from the real contents.
    const Bytes before = SaveTest::ReadAll("score.dat");
    // A code other than ERROR_SUCCESS makes the call fail with that error. Just the opening of
    // paths ending in score.dat is refused; other files go through.
    PlatformTest::SetFileCallHook([](const char* api, const std::string& path) -> DWORD {
        const bool opensScores = std::string(api) == "CreateFileW" && path.ends_with("score.dat");
        return opensScores ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    });
    file(550, recorded());
    // Known as soon as the filing is built, before any update has run.
    EXPECT_FALSE(filing->scoreWritable);
    // Stops right after the name is taken, to show that the box is raised before the score list is
    // closed.
    play(kNameA + ".");
    EXPECT_EQ(boxes, std::vector<std::wstring>{kScoreBox});
    play(kCloseScores + ". R .");
    EXPECT_EQ(screens, (std::vector<std::string>{"name", "scores", "title"}));
    ASSERT_NE(scoreList, nullptr);
    // Rank 0, not 4: the 900 to 600 on disk couldn't be read, so the run was entered into an empty
    // table.
    EXPECT_EQ(ReadText(scoreList->names[0]), L"A") << "shown though not kept";
    // Lifted so that the file can be opened again for the comparison.
    PlatformTest::SetFileCallHook(nullptr);
    EXPECT_EQ(SaveTest::ReadAll("score.dat"), before);
}

} // namespace
