// The test build started on a run of the showcase stages and played with real keys (Z held,
// arrows, X): the HUD's score rows, life and bomb markers and the boss gauge change on screen as
// the run goes. Rows are compared by the columns changed since the run's first picture (the frame
// behind them differs row by row). Every picture compared is saved as PNG in the build folder.
#include "Captures.h"

namespace {

using namespace E2e;

struct Band {
    int x, y, w, h;
};
// The number rows end at x 780; the widest number starts at 635.
constexpr Band kHiScoreRow = {600, 80, 180, 21};
constexpr Band kScoreRow = {600, 108, 180, 21};
// Markers are 24 wide every 21: the parts of a marker no neighbour covers.
constexpr Band kFirstLife = {623, 164, 21, 24};
constexpr Band kSecondLife = {647, 164, 21, 24};
constexpr Band kFirstBombs = {623, 192, 42, 24};
constexpr Band kThirdBomb = {668, 192, 21, 24};
// The boss gauge's bar: 400 x 8 at (50, 30), cyan.
constexpr int kGaugeX = 50, kGaugeY = 34, kGaugeWidth = 400;

// The leftmost column of the band where b differs from a; the band's right end when none does
// (or a picture is missing).
int leftmostChange(const Picture& a, const Picture& b, Band band) {
    if (!a || !b) return band.x + band.w;
    for (int x = band.x; x < band.x + band.w; ++x)
        for (int y = band.y; y < band.y + band.h; ++y)
            if (a.At(x, y) != b.At(x, y)) return x;
    return band.x + band.w;
}

// False while either picture is missing.
bool changed(const Picture& a, const Picture& b, Band band) {
    return a && b && leftmostChange(a, b, band) < band.x + band.w;
}

// Cyan pixels along the middle of the gauge's bar.
int gaugeLength(const Picture& p) {
    int n = 0;
    if (!p) return 0;
    for (int x = kGaugeX; x < kGaugeX + kGaugeWidth; ++x) {
        const uint32_t c = p.At(x, kGaugeY);
        if ((c >> 16 & 0xFF) < 0x40 && (c >> 8 & 0xFF) > 0xB0 && (c & 0xFF) > 0xB0) ++n;
    }
    return n;
}

class PlayTest : public InstalledGame {
protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
    }
    // The keys go up and the game ends before its folder goes.
    void TearDown() override {
        shot.reset();
        keyboard.reset();
        game.reset();
        InstalledGame::TearDown();
    }

    // Ship 0 on EASY through the showcase: the run's first picture, then Z held over the
    // focused window.
    void startShooting() {
        game = std::make_unique<Game>(
            program, dir, "errors.txt", false,
            std::vector<std::string>{"--play", "0", "0", "--stages", "showcase"});
        window = display.WindowOf(*game, 60s);
        ASSERT_NE(window, 0u) << game->Errors();
        first = firstPicture();
        ASSERT_TRUE(first) << game->Errors();
        keyboard.emplace();
        display.Focus(window);
        shot.emplace("z");
    }

    // The HUD stands and two frames agree on its rows.
    Picture firstPicture() {
        Picture last;
        Picture p = display.waitFor(
            window,
            [&](const Picture& q) {
                bool drawn =
                    q.Brightness(kSecondLife.x, kSecondLife.y, kSecondLife.w, kSecondLife.h) > 0;
                bool still = last && !changed(last, q, kScoreRow) && !changed(last, q, kThirdBomb);
                last = q;
                return drawn && still;
            },
            60s);
        SaveCapture(p, "first");
        return p;
    }

    // A picture whose score row changed left of x since the first.
    Picture scoreLeftOf(int x, const std::string& name) {
        Picture p = display.waitFor(
            window, [&](const Picture& q) { return leftmostChange(first, q, kScoreRow) < x; }, 60s);
        SaveCapture(p, name);
        EXPECT_LT(leftmostChange(first, p, kScoreRow), x) << game->Errors();
        return p;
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
    Picture first;
    std::optional<KeyboardLock> keyboard;
    std::optional<HeldKey> shot;
};

TEST_F(PlayTest, TheHudFollowsTheRun) {
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(startShooting());

    // The needle falls to the shots and bursts into items of 10,000 points: four digits or more
    // change left of x 735. Without score.dat the high score follows the score, so both rows
    // widen alike.
    Picture scored = scoreLeftOf(735, "scored");
    EXPECT_EQ(leftmostChange(first, scored, kHiScoreRow), leftmostChange(first, scored, kScoreRow));

    // The aimed bullet takes a life: the second marker goes, the first stays.
    Picture hit = display.waitFor(
        window, [&](const Picture& p) { return changed(first, p, kSecondLife); }, 60s);
    SaveCapture(hit, "hit");
    ASSERT_TRUE(changed(first, hit, kSecondLife)) << game->Errors();
    EXPECT_FALSE(changed(first, hit, kFirstLife));

    PressKey("Left");
    PressKey("Right");

    // A bomb (refused while the ship comes back): the third bomb marker goes, the others stay.
    Picture bombed;
    for (int tries = 0; tries < 5 && !changed(first, bombed, kThirdBomb); ++tries) {
        PressKey("x");
        bombed = display.waitFor(
            window, [&](const Picture& p) { return changed(first, p, kThirdBomb); }, 5s);
    }
    SaveCapture(bombed, "bombed");
    EXPECT_TRUE(changed(first, bombed, kThirdBomb)) << game->Errors();
    EXPECT_FALSE(changed(first, bombed, kFirstBombs));

    // The boss comes with its gauge, which shrinks under the shots.
    Picture boss = display.waitFor(
        window, [&](const Picture& p) { return gaugeLength(p) > 300; }, 60s);
    SaveCapture(boss, "boss");
    const int full = gaugeLength(boss);
    ASSERT_GT(full, 300) << game->Errors();
    Picture weakened = display.waitFor(
        window, [&](const Picture& p) { return gaugeLength(p) + 2 < full; }, 60s);
    SaveCapture(weakened, "boss-shot");
    EXPECT_LT(gaugeLength(weakened) + 2, full);
    EXPECT_GT(gaugeLength(weakened), 0) << "the boss outlives the test";
    EXPECT_TRUE(game->Running()) << game->Errors();
    close();
}

// A score.dat whose best entry for EASY and ship 0 is 123,456,789.
std::string scoreFile() {
    constexpr int kEntries = 4 * 3 * 9;
    std::string bytes;
    for (int i = 0; i < kEntries; ++i)
        bytes += std::string("\x02\x00\x00\x00", 4); // an empty name: its NUL only
    bytes += std::string(size_t(kEntries) * 8, '\0');
    const uint32_t best = 123456789;
    for (int i = 0; i < 4; ++i)
        bytes += char(best >> (8 * i) & 0xFF);
    bytes += std::string(size_t(kEntries - 1) * 4, '\0');
    return bytes;
}

TEST_F(PlayTest, AStoredHighScoreKeepsItsWidthWhileTheScoreGrows) {
    writeText(dir / "score.dat", scoreFile());
    if (!display) GTEST_SKIP() << "no display";
    ASSERT_NO_FATAL_FAILURE(startShooting());
    Picture scored = scoreLeftOf(735, "scored");
    EXPECT_FALSE(changed(first, scored, kHiScoreRow)) << "123,456,789 stays as it was";
    // Six digits and more: the score row goes on growing leftwards, the high score stays.
    Picture more = scoreLeftOf(705, "more");
    EXPECT_FALSE(changed(first, more, kHiScoreRow));
    close();
}

} // namespace
