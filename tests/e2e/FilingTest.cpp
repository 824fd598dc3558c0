// The test build on a run of stand-in stages that end by themselves: NORMAL, ship 0, no keys in
// play; three result sheets, the staff roll, then the filing typed with real keys: a name into
// score.dat, the replay question, the save list and the replay's name. The files written are
// read back byte by byte.
#include "GameRun.h"

namespace {

using namespace E2e;

// Steps of each stand-in stage (KarvelleTest's --stages clear).
constexpr uint32_t kClearSteps = 60;

// The stored string at `at` as ASCII; `at` moves past it.
std::string storedString(const std::string& b, size_t& at) {
    const size_t n = size_t(uint8_t(b[at])) | size_t(uint8_t(b[at + 1])) << 8;
    std::string text;
    for (size_t i = 0; i + 1 < n && b[at + 2 + i] != 0; i += 2)
        text += b[at + 2 + i];
    at += 2 + n;
    return text;
}

uint64_t brightness(const Picture& p) {
    return p.Brightness(0, 0, p.width, p.height) / uint64_t(p.width * p.height);
}

class FilingTest : public InstalledGame {
protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
    }
    static void press(std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            PressKey(key);
    }
};

TEST_F(FilingTest, ALiveRunIsFiledWithItsScoreAndReplay) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    fs::create_directories(dir / "replay");
    fs::create_directories(dir / "シナリオ");
    Game game(program, dir, "errors.txt", false, {"--play", "0", "1", "--stages", "clear"});
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();

    // The ending texts are written as the staff roll starts; it fades out to black at its end
    // and the filing's title background follows.
    ASSERT_TRUE(waitForFile(dir / "シナリオ/GOODEND.txt", 120s)) << game.Errors();
    std::this_thread::sleep_for(5s);
    Picture dark = display.waitFor(
        window, [](const Picture& p) { return brightness(p) < 40; }, 60s);
    ASSERT_LT(brightness(dark), 40u) << game.Errors();
    Picture lit = display.waitFor(
        window, [](const Picture& p) { return brightness(p) > 60; }, 10s);
    ASSERT_GT(brightness(lit), 60u) << game.Errors();

    KeyboardLock keyboard;
    display.Focus(window);
    std::this_thread::sleep_for(1s);
    press({"z", "Up", "Left", "z"}); // "A", then END
    ASSERT_TRUE(waitForFile(dir / "score.dat", 10s)) << game.Errors();
    std::this_thread::sleep_for(1s);
    press({"Return"});         // the score list
    press({"Left", "Return"}); // Yes
    std::this_thread::sleep_for(1s);
    press({"Right", "Right", "Down", "Down", "Down", "Return"}); // page 3, row 4: slot 24
    std::this_thread::sleep_for(1s);
    press({"Right", "z", "Up", "Left", "Left", "z"}); // "B", then END
    ASSERT_TRUE(waitForFile(dir / "replay/rep_24.dat", 10s)) << game.Errors();
    std::this_thread::sleep_for(1s);
    display.Close(window);
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << game.Errors();

    // score.dat: NORMAL, ship 0, rank 0 (entry 27) is "A" with 1.5 x (10 + 15 + 20) million.
    const std::string scores = readText(dir / "score.dat");
    size_t at = 0;
    std::string name;
    for (int i = 0; i < 108; ++i) {
        std::string n = storedString(scores, at);
        if (i == 27) name = n;
    }
    ASSERT_EQ(scores.size(), at + 108 * 8 + 108 * 4);
    EXPECT_EQ(name, "A");
    EXPECT_NE(u32(scores, at + 27 * 8) | u32(scores, at + 27 * 8 + 4), 0u) << "dated";
    EXPECT_EQ(u32(scores, at + 108 * 8 + 27 * 4), 67500000u);

    // The replay: "B", NORMAL, ship 0, three sections as long as the stages ran.
    const std::string replay = readText(dir / "replay/rep_24.dat");
    at = 0;
    EXPECT_EQ(storedString(replay, at), "B");
    at += 8;
    EXPECT_EQ(u32(replay, at), 1u);
    EXPECT_EQ(u32(replay, at + 4), 0u);
    ASSERT_EQ(u32(replay, at + 12), 3u);
    at += 16;
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(u32(replay, at), kClearSteps) << "section " << s;
        at += 4 + 4 * size_t(u32(replay, at));
    }
    EXPECT_EQ(at, replay.size());

    EXPECT_EQ(readText(dir / "シナリオ/BADEND.txt"), readText(KARVELLE_ASSETS "/text/BADEND.txt"));
    EXPECT_EQ(readText(dir / "シナリオ/GOODEND.txt"),
              readText(KARVELLE_ASSETS "/text/GOODEND.txt"));
    const std::string heard = readText(dir / "score2.dat");
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard[7], 1) << "the ending's track";

    // The replay from the title's REPLAY: it plays the three stages back, files nothing and
    // returns to the title.
    Game playback(program, dir, "errors2.txt", false, {"--stages", "clear"});
    window = display.WindowOf(playback, 60s);
    ASSERT_NE(window, 0u) << playback.Errors();
    std::this_thread::sleep_for(4s);
    display.Focus(window);
    press({"Down", "Return"});
    std::this_thread::sleep_for(1s);
    press({"Right", "Right", "Down", "Down", "Down", "Return"});
    std::this_thread::sleep_for(25s);
    EXPECT_TRUE(playback.Running()) << playback.Errors();
    display.Close(window);
    status = playback.Wait(60s);
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << playback.Errors();
    EXPECT_EQ(readText(dir / "score.dat"), scores);
    EXPECT_EQ(readText(dir / "replay/rep_24.dat"), replay);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "replay"), fs::directory_iterator()), 1);
}

} // namespace
