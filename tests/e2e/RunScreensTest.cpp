// The test build on the hostile stages, played with real keys from the title: choosing a run,
// pausing it, losing it, continuing, quitting to the title; and the replay list over replay files
// made here, with a playback that ends on the title. Then the game's own stages: stage 1 from the
// title, its white flash, the sky and its text. Each step waits on the picture, and only presses
// a key once the screen it goes to has settled. Pictures go to captures/ as PNG.
#include "Captures.h"

namespace {

using namespace E2e;

struct Rect {
    int x, y, w, h;
};
constexpr Rect kScreen = {0, 0, 800, 600};
constexpr Rect kField = {14, 11, 512, 576};
constexpr Rect kRightOfField = {530, 0, 270, 600};
// The title's logo lettering and its first two menu words.
constexpr Rect kLogo = {120, 60, 560, 120};
constexpr Rect kStart = {50, 265, 120, 32};
constexpr Rect kReplay = {59, 299, 120, 32};
// The pause's words; the game-over banner and entries.
constexpr Rect kPauseWords = {100, 40, 340, 360};
constexpr Rect kGameOverWords = {230, 90, 340, 360};

Rect difficultyRow(int i) {
    return {305, 230 + 65 * i, 190, 45};
}
Rect shipRow(int i) {
    return {100, 200 + 100 * i, 160, 37};
}
// The replay list's rows: 21 pixels a letter, 32 high, every 40 from y 20.
Rect listLabel(int row) {
    return {30, 20 + 40 * row, 63, 32};
}
Rect listName(int row) { // "AB"
    return {100, 20 + 40 * row, 42, 32};
}
Rect listUnderscores(int row) { // what ten letters take beyond two
    return {142, 20 + 40 * row, 168, 32};
}
Rect listDate(int row) {
    return {360, 20 + 40 * row, 168, 32};
}
Rect listDifficulty(int row) {
    return {600, 20 + 40 * row, 126, 32};
}

uint64_t brightness(const Picture& p, Rect r) {
    return p ? p.Brightness(r.x, r.y, r.w, r.h) : 0;
}

// The share of the rectangle's pixels that pass, every other pixel both ways.
template <class Test> double share(const Picture& p, Rect r, Test test) {
    if (!p) return 0.0;
    int n = 0, passed = 0;
    for (int y = r.y; y < r.y + r.h; y += 2)
        for (int x = r.x; x < r.x + r.w; x += 2, ++n)
            if (test(p.At(x, y))) ++passed;
    return double(passed) / double(n);
}
int red(uint32_t c) {
    return int(c >> 16 & 0xFF);
}
int green(uint32_t c) {
    return int(c >> 8 & 0xFF);
}
int blue(uint32_t c) {
    return int(c & 0xFF);
}
bool teal(uint32_t c) {
    return green(c) >= red(c) + 25 && blue(c) >= red(c) + 25;
}
bool reddish(uint32_t c) {
    return red(c) >= green(c) + 40 && red(c) >= blue(c) + 40;
}
double tealShare(const Picture& p) {
    return share(p, kField, teal);
}
double redShare(const Picture& p) {
    return share(p, kScreen, reddish);
}
bool white(uint32_t c) {
    return red(c) > 200 && green(c) > 200 && blue(c) > 200;
}
double whiteShare(const Picture& p) {
    return share(p, kField, white);
}
// The list's letters are cream over a dark sky.
int letterPixels(const Picture& p, Rect r) {
    if (!p) return 0;
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint32_t c = p.At(x, y);
            if (red(c) > 150 && green(c) > 120) ++n;
        }
    return n;
}
bool same(const Picture& a, const Picture& b, Rect r) {
    if (!a || !b) return false;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}
double differing(const Picture& a, const Picture& b, Rect r) {
    if (!a || !b) return 1.0;
    int n = 0, changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x, ++n)
            if (a.At(x, y) != b.At(x, y)) ++changed;
    return double(changed) / double(n);
}
// Highlighted words are a tenth brighter than plain ones.
bool brighter(const Picture& p, Rect a, Rect b) {
    return brightness(p, a) * 10 > brightness(p, b) * 11;
}

// 2024-03-07 at noon, as a FILETIME.
constexpr uint64_t kMarch7 = (1709769600ull + 11644473600ull + 43200ull) * 10000000ull;

void appendLe(std::string& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes += char(value >> (8 * i) & 0xFF);
}
// A replay named "AB" of one stage: ship 0, seed 1, a minute with no keys.
std::string replayFile(uint32_t difficulty) {
    std::string bytes;
    appendLe(bytes, 6, 2); // two UTF-16 letters and the NUL
    bytes += std::string("A\0B\0\0\0", 6);
    appendLe(bytes, kMarch7, 8);
    for (uint32_t word : {difficulty, 0u, 1u, 1u, 3600u})
        appendLe(bytes, word, 4);
    bytes += std::string(3600 * 4, '\0');
    return bytes;
}

class RunScreensTest : public InstalledGame {
protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
    }
    void TearDown() override {
        keyboard.reset();
        game.reset();
        InstalledGame::TearDown();
    }

    // The title of the test build, on the hostile stages unless told otherwise, with the
    // keyboard.
    void start(std::vector<std::string> options = {"--stages", "hostile"}) {
        game = std::make_unique<Game>(program, dir, "errors.txt", false, std::move(options));
        window = display.WindowOf(*game, 60s);
        ASSERT_NE(window, 0u) << game->Errors();
        Picture title = waitForTitle("title");
        ASSERT_TRUE(isTitle(title)) << game->Errors();
        keyboard.emplace();
        display.Focus(window);
    }

    bool isTitle(const Picture& p) const {
        return brightness(p, kLogo) > uint64_t(kLogo.w) * kLogo.h * 120;
    }
    // The logo has faded out under the screen that took the title's place.
    bool titleGone(const Picture& p) const {
        return brightness(p, kLogo) < uint64_t(kLogo.w) * kLogo.h * 40;
    }

    // The picture once `done` holds for three pictures in a row that agree on `still` (a
    // slow frame may leave two alike).
    template <class Done>
    Picture settled(Done done, Rect still, const std::string& name, Clock::duration limit = 60s) {
        Picture last;
        int alike = 0;
        Picture p = display.waitFor(
            window,
            [&](const Picture& q) {
                alike = done(q) && same(last, q, still) ? alike + 1 : 0;
                last = q;
                return alike >= 2;
            },
            limit);
        SaveCapture(p, name);
        return p;
    }

    // The title's menu stands still with one word highlighted.
    Picture waitForTitle(const std::string& name) {
        return settled(
            [&](const Picture& p) {
                return isTitle(p) && (brighter(p, kStart, kReplay) || brighter(p, kReplay, kStart));
            },
            kStart, name);
    }

    // The title of the game's own stages, and START with what the screens offer first (NORMAL,
    // ship 0): the run's first stage opens with the field white and shows the sky three seconds
    // later.
    void openStage1() {
        ASSERT_NO_FATAL_FAILURE(start({}));
        PressKey("Return");
        Picture difficulty = settled(
            [](const Picture& p) { return brighter(p, difficultyRow(1), difficultyRow(0)); },
            difficultyRow(1), "difficulty");
        ASSERT_TRUE(brighter(difficulty, difficultyRow(1), difficultyRow(0))) << game->Errors();
        PressKey("Return");
        Picture ship = settled([](const Picture& p) { return brighter(p, shipRow(0), shipRow(1)); },
                               shipRow(0), "ship");
        ASSERT_TRUE(brighter(ship, shipRow(0), shipRow(1))) << game->Errors();
        PressKey("Return");
        Picture flash = display.waitFor(
            window, [](const Picture& p) { return whiteShare(p) > 0.9; }, 20s);
        SaveCapture(flash, "flash");
        EXPECT_GT(whiteShare(flash), 0.9) << game->Errors();
        std::this_thread::sleep_for(3s);
        Picture sky = display.Capture(window);
        SaveCapture(sky, "sky");
        EXPECT_LT(whiteShare(sky), 0.02);
        EXPECT_GT(brightness(sky, kField), uint64_t(kField.w) * kField.h * 15) << "not black";
    }

    void close() {
        display.Close(window);
        std::optional<int> status = game->Wait(60s);
        ASSERT_TRUE(status) << "still running after the close";
        EXPECT_EQ(*status, 0) << game->Errors();
    }

    Desktop display;
    std::unique_ptr<Game> game;
    Window window = 0;
    std::optional<KeyboardLock> keyboard;
};

TEST_F(RunScreensTest, ARunIsPausedLostContinuedAndQuit) {
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(start());

    // START: the difficulty screen opens on NORMAL; Down gives HARD.
    PressKey("Return");
    Picture difficulty =
        settled([](const Picture& p) { return brighter(p, difficultyRow(1), difficultyRow(0)); },
                difficultyRow(1), "difficulty");
    ASSERT_TRUE(brighter(difficulty, difficultyRow(1), difficultyRow(0))) << game->Errors();
    PressKey("Down");
    Picture hard =
        settled([](const Picture& p) { return brighter(p, difficultyRow(2), difficultyRow(1)); },
                difficultyRow(2), "hard");
    ASSERT_TRUE(brighter(hard, difficultyRow(2), difficultyRow(1)));

    // The ship screen opens on ship 0; Down gives ship 1, Return the run.
    PressKey("Return");
    Picture ship = settled([](const Picture& p) { return brighter(p, shipRow(0), shipRow(1)); },
                           shipRow(0), "ship");
    ASSERT_TRUE(brighter(ship, shipRow(0), shipRow(1))) << game->Errors();
    PressKey("Down");
    Picture second = settled([](const Picture& p) { return brighter(p, shipRow(1), shipRow(0)); },
                             shipRow(1), "ship-1");
    ASSERT_TRUE(brighter(second, shipRow(1), shipRow(0)));
    PressKey("Return");
    Picture play = settled(
        [&](const Picture& p) { return titleGone(p) && !brighter(p, shipRow(1), shipRow(0)); },
        kRightOfField, "play");
    ASSERT_TRUE(titleGone(play)) << game->Errors();

    // Escape: the field alone is dimmed to teal, the panel right of it stays as it was. Escape
    // never resumes, so a press the play screen missed is said again.
    auto isPaused = [](const Picture& p) { return tealShare(p) > 0.8; };
    PressKey("Escape");
    if (!isPaused(display.waitFor(window, isPaused, 10s))) PressKey("Escape");
    Picture paused = settled(isPaused, kPauseWords, "pause");
    ASSERT_GT(tealShare(paused), 0.8) << game->Errors();
    EXPECT_LT(differing(play, paused, kRightOfField), 0.1);
    PressKey("Return");
    Picture resumed = display.waitFor(window, [](const Picture& p) { return tealShare(p) < 0.2; });
    SaveCapture(resumed, "resumed");
    EXPECT_LT(tealShare(resumed), 0.2) << game->Errors();

    // With no keys the enemy on the ship takes every life: the whole screen goes red.
    auto gameOver = [](const Picture& p) { return redShare(p) > 0.75; };
    Picture over = settled(gameOver, kGameOverWords, "game-over", 180s);
    ASSERT_GT(redShare(over), 0.75) << game->Errors();
    EXPECT_GT(brightness(over, kGameOverWords), 0u) << "the entries show";

    // Continue: the run goes on, and is lost again.
    PressKey("Return");
    Picture continued = display.waitFor(window, [](const Picture& p) { return redShare(p) < 0.3; });
    SaveCapture(continued, "continued");
    EXPECT_LT(redShare(continued), 0.3) << game->Errors();
    Picture again = settled(gameOver, kGameOverWords, "game-over-again", 180s);
    ASSERT_GT(redShare(again), 0.75) << game->Errors();

    // Down, Down, Return: quit, to the title.
    PressKey("Down");
    Picture moved = settled([&](const Picture& p) { return !same(p, again, kGameOverWords); },
                            kGameOverWords, "retry");
    PressKey("Down");
    settled([&](const Picture& p) { return !same(p, moved, kGameOverWords); }, kGameOverWords,
            "quit");
    PressKey("Return");
    EXPECT_TRUE(isTitle(waitForTitle("title-again"))) << game->Errors();
    close();
}

TEST_F(RunScreensTest, TheReplayListShowsItsFilesAndPlaysOne) {
    fs::create_directories(dir / "replay");
    const std::string usable = replayFile(0);
    const std::string damaged = replayFile(7);
    writeText(dir / "replay" / "rep_01.dat", usable);
    writeText(dir / "replay" / "rep_02.dat", damaged);
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(start());

    auto onReplay = [&] {
        PressKey("Down");
        Picture title = settled([](const Picture& p) { return brighter(p, kReplay, kStart); },
                                kReplay, "on-replay");
        ASSERT_TRUE(brighter(title, kReplay, kStart)) << game->Errors();
    };
    auto isList = [&](const Picture& p) {
        return !isTitle(p) && letterPixels(p, listLabel(0)) > 50 &&
               letterPixels(p, listName(0)) > 50;
    };
    auto openList = [&](const std::string& name) {
        PressKey("Return");
        return settled(isList, {30, 20, 63, 392}, name);
    };

    // REPLAY, Escape: back on the title.
    ASSERT_NO_FATAL_FAILURE(onReplay());
    ASSERT_TRUE(isList(openList("list"))) << game->Errors();
    PressKey("Escape");
    Picture back = waitForTitle("back");
    ASSERT_TRUE(isTitle(back)) << game->Errors();
    if (!brighter(back, kReplay, kStart)) {
        ASSERT_NO_FATAL_FAILURE(onReplay());
    }

    // Row 0: name, date, difficulty; row 1 (difficulty 7): name and date; row 2: underscores.
    Picture list = openList("list-again");
    ASSERT_TRUE(isList(list)) << game->Errors();
    auto shows = [&](Rect r) { return letterPixels(list, r) > 50; };
    EXPECT_TRUE(shows(listName(0)));
    EXPECT_TRUE(shows(listDate(0)));
    EXPECT_TRUE(shows(listDifficulty(0)));
    EXPECT_FALSE(shows(listUnderscores(0)));
    EXPECT_TRUE(shows(listName(1)));
    EXPECT_TRUE(shows(listDate(1)));
    EXPECT_FALSE(shows(listDifficulty(1)));
    EXPECT_TRUE(shows(listUnderscores(2)));
    EXPECT_FALSE(shows(listDate(2)));
    EXPECT_FALSE(shows(listDifficulty(2)));

    // Return on row 1 does nothing: the list stays.
    PressKey("Down");
    Picture row1 = settled([&](const Picture& p) { return !same(p, list, listLabel(1)); },
                           listLabel(1), "row-1");
    ASSERT_FALSE(same(row1, list, listLabel(1)));
    PressKey("Return");
    Picture stays = display.waitFor(
        window, [&](const Picture& p) { return !isList(p); }, 3s);
    SaveCapture(stays, "row-1-return");
    EXPECT_TRUE(isList(stays)) << game->Errors();

    // On row 0 it plays rep_01.dat; held X runs it fast until the ship is lost, with no
    // game-over screen, and the title follows.
    PressKey("Up");
    Picture row0 = settled([&](const Picture& p) { return same(p, list, listLabel(0)); },
                           listLabel(0), "row-0");
    ASSERT_TRUE(same(row0, list, listLabel(0)));
    PressKey("Return");
    Picture playback = display.waitFor(window, [&](const Picture& p) { return !isList(p); });
    SaveCapture(playback, "playback");
    ASSERT_FALSE(isList(playback)) << game->Errors();
    EXPECT_FALSE(isTitle(playback));
    double mostRed = 0.0;
    Picture title;
    {
        HeldKey fast("x");
        title = display.waitFor(
            window,
            [&](const Picture& p) {
                mostRed = std::max(mostRed, redShare(p));
                return isTitle(p);
            },
            180s);
    }
    SaveCapture(title, "title-after-playback");
    EXPECT_TRUE(isTitle(title)) << game->Errors();
    EXPECT_LT(mostRed, 0.3) << "no game-over screen in playback";
    close();

    EXPECT_EQ(readText(dir / "replay" / "rep_01.dat"), usable);
    EXPECT_EQ(readText(dir / "replay" / "rep_02.dat"), damaged);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "replay"))
        ++files;
    EXPECT_EQ(files, 2u);
    EXPECT_FALSE(fs::exists(dir / "score.dat"));
}

TEST_F(RunScreensTest, StageOneOpensWhiteThenShowsTheSkyAndWritesItsText) {
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(openStage1());
    const fs::path copy = dir / fs::u8path("シナリオ/02：Stage1.txt");
    EXPECT_EQ(readText(copy),
              readText(fs::path(KARVELLE_ASSETS) / fs::u8path("text/02：Stage1.txt")));
    EXPECT_FALSE(readText(copy).empty());
    close();
}

// シナリオ cannot be written (a file stands in its place): the stage runs on without a box.
TEST_F(RunScreensTest, StageOneRunsOnWhenItsTextCannotBeWritten) {
    writeText(dir / fs::u8path("シナリオ"), "not a folder");
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(openStage1());
    EXPECT_TRUE(game->Running());
    EXPECT_EQ(game->Errors().find("Error:"), std::string::npos) << game->Errors();
    EXPECT_EQ(readText(dir / fs::u8path("シナリオ")), "not a folder");
    close();
}

} // namespace
