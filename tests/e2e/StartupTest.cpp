// The real Karvelle started in a scratch folder on the display: the error box without data.dat,
// and with a data.dat its window, the refusal of a second copy, a close from the window system
// and the config.ini it leaves.
#include "GameRun.h"

namespace {

using namespace E2e;

using StartupTest = InstalledGame;

// Sets (or with null removes) a variable of this process, for the programs it starts, until the
// end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        if (old) saved = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { saved ? ::setenv(name, saved->c_str(), 1) : ::unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST_F(StartupTest, WithoutTheArchiveTheErrorBoxEndsTheGame) {
    const std::string settings = "[Volume]\r\nBGM=150\r\n";
    writeText(dir / "config.ini", settings);
    Game game(program, dir, "errors.txt");
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running; errors: " << game.Errors();
    EXPECT_EQ(*status, 3) << game.Errors();
    EXPECT_NE(game.Errors().find("Error: The system cannot find the file specified."),
              std::string::npos)
        << game.Errors();
    EXPECT_TRUE(fs::is_directory(dir / "replay"));
    EXPECT_TRUE(fs::is_directory(dir / "シナリオ"));
    // A fatal end saves nothing.
    EXPECT_EQ(readText(dir / "config.ini"), settings);
}

// A display that cannot be reached leaves SDL only drivers that show nothing: the game says so
// through the error box (on standard error, as no box can be shown) instead of running unseen.
TEST_F(StartupTest, WithoutAReachableDisplayTheGameSaysSoAndEnds) {
    writeText(dir / "data.dat", std::string(464, '\0'));
    const std::string settings = "[Volume]\r\nBGM=5\r\n";
    writeText(dir / "config.ini", settings);
    std::string unused = ":4711";
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X4711"));
    ScopedEnv display("DISPLAY", unused.c_str()), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    auto start = Clock::now();
    Game game(program, dir, "errors.txt");
    std::optional<int> status = game.Wait(20s);
    ASSERT_TRUE(status) << "still running; errors: " << game.Errors();
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(*status, 3) << game.Errors();
    EXPECT_NE(game.Errors().find("no display could be opened"), std::string::npos) << game.Errors();
    EXPECT_EQ(readText(dir / "config.ini"), settings);
}

TEST_F(StartupTest, RunsUntilTheWindowClosesAndSavesTheSettings) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    // An archive whose members are all empty.
    writeText(dir / "data.dat", std::string(464, '\0'));
    writeText(dir / "config.ini", "[Window]\r\nwidth=640\r\nheight=480\r\nFullScreen=1\r\n"
                                  "AskWindowMode=1\r\n[Mine]\r\nkeep=me\r\n");
    // A file where the replay folder would go stays as it is.
    writeText(dir / "replay", "not a folder");

    Game game(program, dir, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    EXPECT_EQ(display.Title(window), "Karvelle　～Tessmoor～　　ver 1.10");
    // The full-screen question is answered No where nobody can see it.
    EXPECT_EQ(display.Size(window), std::make_pair(640, 480));
    EXPECT_NE(game.Errors().find("フルスクリーンモードで実行しますか？"), std::string::npos);

    // A second copy waits for the first to end, then refuses, touching nothing.
    auto start = Clock::now();
    Game second(program, dir, "second.txt");
    std::optional<int> secondStatus = second.Wait(60s);
    ASSERT_TRUE(secondStatus);
    EXPECT_EQ(*secondStatus, 0);
    EXPECT_GE(Clock::now() - start, 4900ms);
    EXPECT_NE(second.Errors().find("2つ以上は起動できません。"), std::string::npos);

    display.Close(window);
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << game.Errors();
    EXPECT_EQ(readText(dir / "config.ini"),
              "[Window]\r\nwidth=640\r\nheight=480\r\nFullScreen=0\r\nAskWindowMode=1\r\n"
              "[Mine]\r\nkeep=me\r\n"
              "[Volume]\r\nBGM=100\r\nSE=90\r\n"
              "[JoyPad]\r\nslow=0\r\nshot=1\r\nbomb=2\r\npause=3\r\nThreshold=500\r\n"
              "[System]\r\nNonUseDirectInput=0\r\nNonWaitVSync=0\r\n"
              "NonUsePerformanceCounter=0\r\nDisableAero=1\r\n");
    EXPECT_EQ(readText(dir / "replay"), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir / "シナリオ"));
}

} // namespace
