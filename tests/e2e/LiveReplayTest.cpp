// A live run of the test build on the game's own stages, STRIKER on HARD, flown into the enemies
// with real keys until the game over; quit and filed with real keys. The replay checker plays the
// filed replay back to the score that score.dat holds.
#include "Captures.h"
#include "GameRun.h"

#include <cstdio>
#include <regex>

namespace {

using namespace E2e;

// The best score of score.dat: its names, then 108 dates, then 108 scores.
uint32_t bestScore(const std::string& b) {
    size_t at = 0;
    for (int i = 0; i < 108 && at + 2 <= b.size(); ++i)
        at += 2 + (size_t(uint8_t(b[at])) | size_t(uint8_t(b[at + 1])) << 8);
    at += 108 * 8;
    uint32_t best = 0;
    for (int i = 0; i < 108 && at + 4 * size_t(i) + 4 <= b.size(); ++i)
        best = std::max(best, u32(b, at + 4 * size_t(i)));
    return best;
}

// The game-over screen dims the whole window to red.
bool mostlyRed(const Picture& p) {
    int n = 0, red = 0;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4, ++n) {
            const uint32_t c = p.At(x, y);
            const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            red += r >= g + 40 && r >= b + 40;
        }
    return n > 0 && red * 4 > n * 3;
}

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

class LiveReplayTest : public InstalledGame {
protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
        fs::create_directories(dir / "replay");
        fs::create_directories(dir / "シナリオ");
    }
};

TEST_F(LiveReplayTest, TheCheckerPlaysAFiledLiveRunToItsScore) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    Game game(program, dir, "errors.txt", false, {"--play", "2", "2"});
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    // Focus only once the window shows.
    ASSERT_TRUE(display.waitFor(
        window, [](const Picture& p) { return bool(p); }, 60s))
        << game.Errors();
    KeyboardLock keyboard;
    display.Focus(window);
    Picture over;
    {
        HeldKey shot("z");
        HeldKey up("Up");
        over = display.waitFor(window, mostlyRed, 240s);
    }
    ASSERT_TRUE(mostlyRed(over)) << game.Errors();
    // The entries take keys once the banner has settled.
    std::this_thread::sleep_for(5s);
    SaveCapture(display.Capture(window), "game-over");
    for (const char* key : {"Down", "Down", "Return"}) // quit: the filing
        PressKey(key);
    std::this_thread::sleep_for(2s);
    SaveCapture(display.Capture(window), "name");
    for (const char* key : {"z", "Up", "Left", "z"}) // "A", then END
        PressKey(key);
    ASSERT_TRUE(waitForFile(dir / "score.dat", 10s)) << game.Errors();
    std::this_thread::sleep_for(1s);
    for (const char* key : {"Return", "Left", "Return"}) // the score list, then Yes
        PressKey(key);
    std::this_thread::sleep_for(1s);
    PressKey("Return"); // slot 1
    std::this_thread::sleep_for(1s);
    for (const char* key : {"Right", "z", "Up", "Left", "Left", "z"}) // "B", then END
        PressKey(key);
    ASSERT_TRUE(waitForFile(dir / "replay/rep_01.dat", 10s)) << game.Errors();
    std::this_thread::sleep_for(1s);
    display.Close(window);
    EXPECT_TRUE(game.Wait(60s)) << "still running after the close";

    const uint32_t score = bestScore(readText(dir / "score.dat"));
    EXPECT_GT(score, 0u);
    const std::string output = run(std::string("SDL_VIDEODRIVER=dummy ") + REPLAY_CHECK + " " +
                                   (dir / "replay/rep_01.dat").string());
    std::smatch end;
    ASSERT_TRUE(std::regex_search(output, end,
                                  std::regex("end (.*) stage (\\d) steps (\\d+) "
                                             "score (\\d+)")))
        << output;
    EXPECT_EQ(end[1].str(), "game over") << output;
    EXPECT_EQ(std::stoul(end[4].str()), score) << output;
}

} // namespace
