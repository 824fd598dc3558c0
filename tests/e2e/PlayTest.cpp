// The test build started on a run of the showcase stages and played with real keys (Z held,
// arrows, X): the HUD's score rows, life and bomb markers and the boss gauge change on screen as
// the run goes. Rows are compared by the columns changed since the run's first picture (the frame
// behind them differs row by row). Every picture compared is saved as PNG in the build folder.
#include "GameRun.h"
#include "platform/PngFixture.h"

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

uint32_t at(const Picture& p, int x, int y) {
    return p.pixels[size_t(y) * size_t(p.width) + size_t(x)];
}

// The leftmost column of the band where b differs from a; the band's right end when none does
// (or a picture is missing).
int leftmostChange(const Picture& a, const Picture& b, Band band) {
    if (!a || !b) return band.x + band.w;
    for (int x = band.x; x < band.x + band.w; ++x)
        for (int y = band.y; y < band.y + band.h; ++y)
            if (at(a, x, y) != at(b, x, y)) return x;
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
        const uint32_t c = at(p, x, kGaugeY);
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

    // For people to look at: <build>/captures/<test>-<name>.png.
    void save(const Picture& p, const std::string& name) {
        if (!p) return;
        std::vector<uint32_t> pixels;
        for (uint32_t c : p.pixels)
            pixels.push_back(c | 0xFF000000u);
        fs::path folder = KARVELLE_CAPTURES;
        fs::create_directories(folder);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::vector<unsigned char> png =
            PngFixture::Encode(pixels, uint32_t(p.width), uint32_t(p.height), PNG_FORMAT_BGR);
        writeText(folder / (test + "-" + name + ".png"), std::string(png.begin(), png.end()));
    }

    // Ship 0 on EASY through the showcase.
    std::unique_ptr<Game> start() {
        return std::make_unique<Game>(
            program, dir, "errors.txt", false,
            std::vector<std::string>{"--play", "0", "0", "--stages", "showcase"});
    }

    // The run's first picture: the HUD stands and two frames agree on its rows.
    Picture firstPicture(Desktop& display, Window w) {
        Picture last;
        Picture p = display.waitFor(
            w,
            [&](const Picture& q) {
                bool drawn =
                    q.Brightness(kSecondLife.x, kSecondLife.y, kSecondLife.w, kSecondLife.h) > 0;
                bool still = last && !changed(last, q, kScoreRow) && !changed(last, q, kThirdBomb);
                last = q;
                return drawn && still;
            },
            60s);
        save(p, "first");
        return p;
    }

    void close(Desktop& display, Window w, Game& game) {
        display.Close(w);
        std::optional<int> status = game.Wait(60s);
        ASSERT_TRUE(status) << "still running after the close";
        EXPECT_EQ(*status, 0) << game.Errors();
    }
};

TEST_F(PlayTest, TheHudFollowsTheRun) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    std::unique_ptr<Game> game = start();
    Window window = display.WindowOf(*game, 60s);
    ASSERT_NE(window, 0u) << game->Errors();
    const Picture first = firstPicture(display, window);
    ASSERT_TRUE(first) << game->Errors();
    KeyboardLock keyboard;
    display.Focus(window);
    HeldKey shot("z");

    // The needle falls to the shots and bursts into items of 10,000 points: four digits or more
    // (a change left of x 735). Without
    // score.dat the high score follows the score, so both rows widen alike.
    Picture scored = display.waitFor(
        window, [&](const Picture& p) { return leftmostChange(first, p, kScoreRow) <= 735; }, 60s);
    save(scored, "scored");
    ASSERT_LE(leftmostChange(first, scored, kScoreRow), 735) << game->Errors();
    EXPECT_EQ(leftmostChange(first, scored, kHiScoreRow), leftmostChange(first, scored, kScoreRow));

    // The aimed bullet takes a life: the second marker goes, the first stays.
    Picture hit = display.waitFor(
        window, [&](const Picture& p) { return changed(first, p, kSecondLife); }, 60s);
    save(hit, "hit");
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
    save(bombed, "bombed");
    EXPECT_TRUE(changed(first, bombed, kThirdBomb)) << game->Errors();
    EXPECT_FALSE(changed(first, bombed, kFirstBombs));

    // The boss comes with its gauge, which shrinks under the shots.
    Picture boss = display.waitFor(
        window, [&](const Picture& p) { return gaugeLength(p) > 300; }, 60s);
    save(boss, "boss");
    const int full = gaugeLength(boss);
    ASSERT_GT(full, 300) << game->Errors();
    Picture shot2 = display.waitFor(
        window, [&](const Picture& p) { return gaugeLength(p) + 2 < full; }, 60s);
    save(shot2, "boss-shot");
    EXPECT_LT(gaugeLength(shot2) + 2, full);
    EXPECT_GT(gaugeLength(shot2), 0) << "the boss outlives the test";
    EXPECT_TRUE(game->Running()) << game->Errors();
    close(display, window, *game);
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
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    writeText(dir / "score.dat", scoreFile());
    std::unique_ptr<Game> game = start();
    Window window = display.WindowOf(*game, 60s);
    ASSERT_NE(window, 0u) << game->Errors();
    const Picture first = firstPicture(display, window);
    ASSERT_TRUE(first) << game->Errors();
    KeyboardLock keyboard;
    display.Focus(window);
    HeldKey shot("z");

    Picture scored = display.waitFor(
        window, [&](const Picture& p) { return leftmostChange(first, p, kScoreRow) <= 735; }, 60s);
    save(scored, "scored");
    ASSERT_LE(leftmostChange(first, scored, kScoreRow), 735) << game->Errors();
    EXPECT_FALSE(changed(first, scored, kHiScoreRow)) << "123,456,789 stays as it was";
    // Six digits and more: the score row goes on growing leftwards, the high score stays.
    Picture more = display.waitFor(
        window, [&](const Picture& p) { return leftmostChange(first, p, kScoreRow) < 705; }, 60s);
    save(more, "more");
    EXPECT_LT(leftmostChange(first, more, kScoreRow), 705);
    EXPECT_FALSE(changed(first, more, kHiScoreRow));
    close(display, window, *game);
}

} // namespace
