// The real Qorvane on an old installation made from the built archive, its boxes answered on the
// display with real key presses: the installation becomes the built game, which then starts.
#include "GameRun.h"

#include "tests/platform/PermissionBits.h"
#include "updater/UpdateData.h"

#include <optional>

#include <sys/stat.h>

namespace {

using namespace E2e;

// Each of the updater's boxes is looked up by this title, so answer() can't tell one box from the
// next by it.
const std::string kCaption = "Karvelle　～Tessmoor～";

// Lends the string's bytes to the updater's own table reader without copying them, so the test and
// the updater decode an entry the same way.
uint32_t entry(const std::string& table, int i) {
    return Qorvane::TableEntry({reinterpret_cast<const uint8_t*>(table.data()), table.size()}, i);
}

// The 113-member archive of an intermediate build, cut from the new one.
std::string intermediateArchive(const std::string& archive) {
    // A table entry takes 4 bytes, so 113 members need a 452-byte table.
    const size_t table = Qorvane::kCurrentMembers * 4, oldTable = Qorvane::kIntermediateMembers * 4;
    size_t end = table;
    // The entries are member sizes, and the data follows the table in the same order. Summing the
    // first 113 gives the end of the last member to keep.
    for (int i = 0; i < Qorvane::kIntermediateMembers; ++i)
        end += entry(archive, i);
    // Joins the shortened table to the data of the members it lists. Sizes, unlike offsets, stay
    // right when the data moves forward.
    return archive.substr(0, oldTable) + archive.substr(table, end - table);
}

// Each test gets its own old installation, starts the updater on it, answers the boxes in order
// and then compares the folder with what it expects.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qorvane-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "replay");
        // Only the size is that of an intermediate game; the content is filler and can't be run.
        writeText(dir / "Karvelle", std::string(Qorvane::kIntermediateGameBytes[0], 'k'));
        writeText(dir / "data.dat", intermediateArchive(readText(KARVELLE_DATA_DAT)));
        writeText(dir / "score.dat", "scores");
        writeText(dir / "replay" / "rep_01.dat", "a replay");
    }
    void TearDown() override {
        // One test takes away the write permission, without which remove_all could not empty the
        // folder.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
        // substr(3) drops the leading "../", leaving the file's name in the parent folder.
        fs::remove(dir.parent_path() / errorFile().substr(3));
    }

    // Beside the folder, so that the folder holds only what the updater leaves.
    std::string errorFile() const { return "../" + dir.filename().string() + "-errors.txt"; }

    // Waits for the updater's next box, gives it the keyboard, presses key there and waits for
    // the box to go (the next box may reuse its window id).
    void answer(Desktop& display, const char* key) {
        Window box = display.WindowTitled(kCaption, 30s);
        // A failure here leaves only answer(); the calling test carries on.
        ASSERT_NE(box, 0u) << "no box";
        // The window can be found before its picture can be captured, so the key waits for that,
        // for 5 seconds at most.
        for (auto until = Clock::now() + 5s; Clock::now() < until && !display.Capture(box);)
            std::this_thread::sleep_for(100ms);
        display.Focus(box);
        PressKey(key);
        for (auto until = Clock::now() + 10s;
             Clock::now() < until && display.WindowTitled(kCaption, 100ms);)
            std::this_thread::sleep_for(100ms);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(dir))
            found.push_back(e.path().lexically_relative(dir).string());
        // Directory iteration has no fixed order, and the tests compare whole lists.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
};

TEST_F(UpdaterTest, YesThenOkUpdatesAndTheNewGameStarts) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    KeyboardLock keyboard;
    Game updater(QORVANE_BINARY, dir, errorFile(), true);
    answer(display, "Return");
    answer(display, "Return");
    EXPECT_EQ(updater.Wait(60s), 0) << updater.Errors();
    // score.dat and replay/rep_01.dat are gone, while the emptied replay folder stays. This check
    // comes before the game starts, as the game adds files of its own.
    EXPECT_EQ(names(), (std::vector<std::string>{"Karvelle", "data.dat", "replay"}));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binaries.
    EXPECT_TRUE(readText(dir / "Karvelle") == readText(KARVELLE_BINARY));
    EXPECT_TRUE(readText(dir / "data.dat") == readText(KARVELLE_DATA_DAT));
    EXPECT_EQ(::access((dir / "Karvelle").c_str(), X_OK), 0);

    Game game(dir / "Karvelle", dir, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    EXPECT_TRUE(display.Title(window).ends_with("ver 1.10")) << display.Title(window);
    display.Close(window);
    EXPECT_EQ(game.Wait(30s), 0) << game.Errors();
}

TEST_F(UpdaterTest, EscapeChangesNothing) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    KeyboardLock keyboard;
    std::vector<std::string> before = names();
    // The list of names would not show a rewritten archive, so its bytes are kept too.
    std::string archive = readText(dir / "data.dat");
    Game updater(QORVANE_BINARY, dir, errorFile(), true);
    answer(display, "Escape");
    EXPECT_EQ(updater.Wait(30s), 0) << updater.Errors();
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(readText(dir / "data.dat") == archive);
}

TEST_F(UpdaterTest, AFolderItCannotWriteGetsTheReadBox) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    KeyboardLock keyboard;
    std::vector<std::string> before = names();
    // Reading and entering stay allowed, so names() still works afterwards.
    fs::permissions(dir, fs::perms(0555));
    // Empty at first, because the game object has to be built inside the callback below.
    std::optional<Game> updater;
    TestSupport::StartHeldToPermissionBits(
        [&] { updater.emplace(QORVANE_BINARY, dir, errorFile(), true); });
    answer(display, "Return");
    answer(display, "Return");
    // The refusal still ends with status 0, so only the message tells it from a success.
    EXPECT_EQ(updater->Wait(30s), 0);
    EXPECT_NE(updater->Errors().find("ファイルを正常に読み取れませんでした。"), std::string::npos)
        << updater->Errors();
    EXPECT_EQ(names(), before);
}

} // namespace
