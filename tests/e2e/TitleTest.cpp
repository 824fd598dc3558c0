// The real Karvelle with the generated data.dat: the title appears, answers real key presses,
// and leaves by the window's close or by its exit entry, saving the settings either way.
#include "GameRun.h"

#include <functional>

namespace {

using namespace E2e;

const char* const kSettingKeys[] = {"BGM",           "SE",
                                    "slow",          "shot",
                                    "bomb",          "pause",
                                    "Threshold",     "width",
                                    "height",        "FullScreen",
                                    "AskWindowMode", "NonUseDirectInput",
                                    "NonWaitVSync",  "NonUsePerformanceCounter",
                                    "DisableAero"};

// Window pixels of the logo's lettering and of the first two menu words.
struct Rect {
    int x, y, w, h;
};
constexpr Rect kLogo = {120, 60, 560, 120};
constexpr Rect kStart = {50, 265, 120, 32};
constexpr Rect kReplay = {59, 299, 120, 32};

uint64_t brightness(const Picture& p, Rect r) {
    return p.Brightness(r.x, r.y, r.w, r.h);
}

class TitleTest : public InstalledGame {
protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat");
    }

    // The opening has ended: the menu stands still with START highlighted, brighter than the
    // plain words (no word is highlighted while the menu fades in).
    Picture waitForTitle(Desktop& display, Window w) {
        Picture last;
        return display.waitFor(
            w,
            [&](const Picture& p) {
                const uint64_t start = brightness(p, kStart);
                bool still = last && start == brightness(last, kStart);
                bool highlighted = start * 10 > brightness(p, kReplay) * 11;
                bool logo = brightness(p, kLogo) > uint64_t(kLogo.w) * kLogo.h * 120;
                last = p;
                return still && highlighted && logo;
            },
            60s);
    }

    void expectSettingsFile() {
        std::string text = readText(dir / "config.ini");
        for (const char* key : kSettingKeys)
            EXPECT_NE(text.find("\r\n" + std::string(key) + "="), std::string::npos) << key;
        EXPECT_EQ(std::count(text.begin(), text.end(), '='), 15) << text;
    }
};

TEST_F(TitleTest, MenuAnswersKeysAndTheWindowCloses) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    Game game(program, dir, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    ASSERT_EQ(display.Size(window), std::make_pair(800, 600));

    Picture title = waitForTitle(display, window);
    ASSERT_TRUE(title) << game.Errors();
    EXPECT_GT(brightness(title, kLogo), uint64_t(kLogo.w) * kLogo.h * 120) << "the logo shows";
    EXPECT_GT(title.DistinctColours(), 1000u) << "a picture, not a cleared screen";
    const uint64_t startChosen = brightness(title, kStart);
    KeyboardLock keyboard;
    const uint64_t replayPlain = brightness(title, kReplay);
    EXPECT_GT(startChosen, 0u);

    display.Focus(window);
    PressKey("Down");
    Picture down = display.waitFor(
        window, [&](const Picture& p) { return !near(brightness(p, kStart), startChosen); });
    const uint64_t startPlain = brightness(down, kStart);
    EXPECT_FALSE(near(startPlain, startChosen)) << "START is no longer highlighted";
    EXPECT_FALSE(near(brightness(down, kReplay), replayPlain)) << "REPLAY is";

    PressKey("Up");
    Picture up = display.waitFor(
        window, [&](const Picture& p) { return near(brightness(p, kStart), startChosen); });
    EXPECT_TRUE(near(brightness(up, kStart), startChosen)) << "back on START";
    EXPECT_TRUE(near(brightness(up, kReplay), replayPlain));

    // Cancel moves to the exit entry but stays on the title.
    PressKey("Escape");
    Picture cancelled = display.waitFor(
        window, [&](const Picture& p) { return near(brightness(p, kStart), startPlain); });
    EXPECT_TRUE(near(brightness(cancelled, kStart), startPlain));
    EXPECT_TRUE(game.Running());

    display.Close(window);
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << game.Errors();
    expectSettingsFile();
    EXPECT_TRUE(fs::exists(dir / "score2.dat")) << "the title music counts as heard";
}

// The peak resident size of a running process, in bytes; 0 when it cannot be read.
uint64_t peakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A settings file that cannot be read whole (a device without end, a file far past any real
// one's size) is passed over: the title comes as quickly as with no file, with the default window
// size, in about the same memory, and the file stays as it was.
TEST_F(TitleTest, ASettingsFileWithoutEndIsPassedOver) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    const std::string head = "[Window]\nwidth=640\nheight=480\n";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"100 MB file",
         [&](const fs::path& f) {
             writeText(f, head);
             fs::resize_file(f, 100u << 20);
         }},
    };
    Clock::duration baseTime{};
    uint64_t baseMemory = 0;
    for (const Case& c : cases) {
        const fs::path file = dir / "config.ini";
        fs::remove(file);
        c.make(file);
        auto start = Clock::now();
        Game game(program, dir, "errors.txt");
        Window window = display.WindowOf(game, 60s);
        ASSERT_NE(window, 0u) << c.name << ": " << game.Errors();
        ASSERT_TRUE(waitForTitle(display, window)) << c.name << ": " << game.Errors();
        Clock::duration took = Clock::now() - start;
        uint64_t memory = peakMemory(game.pid);
        EXPECT_EQ(display.Size(window), std::make_pair(800, 600)) << c.name;
        display.Close(window);
        ASSERT_EQ(game.Wait(60s), 0) << c.name << ": " << game.Errors();
        if (baseMemory == 0) {
            baseTime = took, baseMemory = memory;
            continue;
        }
        EXPECT_LT(took, baseTime + 5s) << c.name;
        EXPECT_LT(memory, baseMemory + (32u << 20))
            << c.name << ": " << memory << " against " << baseMemory;
        if (fs::is_symlink(file)) {
            EXPECT_EQ(fs::read_symlink(file), "/dev/zero") << c.name;
        } else {
            EXPECT_EQ(fs::file_size(file), 100u << 20) << c.name;
            EXPECT_EQ(readText(file).substr(0, head.size() + 1), head + '\0') << c.name;
        }
    }
}

TEST_F(TitleTest, TheExitEntryEndsTheGame) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    Game game(program, dir, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    ASSERT_TRUE(waitForTitle(display, window)) << game.Errors();
    KeyboardLock keyboard;
    display.Focus(window);
    PressKey("x");
    PressKey("Return");
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running after choosing exit";
    EXPECT_EQ(*status, 0) << game.Errors();
    expectSettingsFile();
}

// Each sub-screen opens from the title, shows a picture of its own and leads back; a volume
// changed on the configuration screen is in config.ini after the close.
TEST_F(TitleTest, EachSubScreenOpensAndLeadsBack) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    Game game(program, dir, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    Picture title = waitForTitle(display, window);
    ASSERT_TRUE(title) << game.Errors();
    KeyboardLock keyboard;
    display.Focus(window);

    // A sub-screen takes the title's place: its logo fades out, and comes back after.
    const uint64_t logo = brightness(title, kLogo);
    auto openAndLeave = [&](const char* name, const std::vector<const char*>& keys) {
        PressKey("Return");
        Picture screen = display.waitFor(
            window, [&](const Picture& p) { return brightness(p, kLogo) * 2 < logo; });
        EXPECT_LT(brightness(screen, kLogo) * 2, logo) << name << " takes the title's place";
        EXPECT_GT(screen.DistinctColours(), 1000u) << name << " draws over the background";
        for (const char* key : keys)
            PressKey(key);
        auto titleIsBack = [&](const Picture& p) { return brightness(p, kLogo) * 5 > logo * 4; };
        Picture back = display.waitFor(window, titleIsBack, 10s);
        if (!titleIsBack(back) && keys.back() == std::string("Escape")) {
            // A screen reads no key while it fades in; on a slow machine the picture can show it
            // before its fade has ended, and the key is lost. Say it once more.
            PressKey("Escape");
            back = display.waitFor(window, titleIsBack);
        }
        EXPECT_GT(brightness(back, kLogo) * 5, logo * 4) << name << " leads back to the title";
        EXPECT_TRUE(game.Running()) << name << ": " << game.Errors();
        // The title too reads no key while it fades in: the next key waits for its full logo.
        display.waitFor(
            window, [&](const Picture& p) { return brightness(p, kLogo) * 20 >= logo * 19; }, 10s);
    };

    // START, REPLAY, SCORE, MUSIC ROOM, CONFIG: the configuration is the fourth move down. Its
    // cancel goes to EXIT, which then leaves; the music room and the score list leave on cancel.
    for (int i = 0; i < 4; ++i)
        PressKey("Down");
    openAndLeave("the configuration screen", {"Left", "Left", "Escape", "Return"});
    PressKey("Up");
    openAndLeave("the music room", {"Escape"});
    PressKey("Up");
    openAndLeave("the score list", {"Right", "Escape"});

    display.Close(window);
    std::optional<int> status = game.Wait(60s);
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << game.Errors();
    expectSettingsFile();
    EXPECT_NE(readText(dir / "config.ini").find("\r\nBGM=90\r\n"), std::string::npos)
        << readText(dir / "config.ini");
}

} // namespace
