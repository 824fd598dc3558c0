// The real Karvelle started in a scratch folder on the display: the error box without data.dat,
// and with a data.dat its window, the refusal of a second copy, a close from the window system
// and the config.ini it leaves.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One run of the game with its standard error in a file.
struct Game {
    pid_t pid = 0;
    fs::path errors;

    Game(const fs::path& program, const fs::path& folder, const std::string& errorFile)
        : errors(folder / errorFile) {
        std::vector<std::string> env = {"KARVELLE_MESSAGE_BOX=stderr"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "KARVELLE_MESSAGE_BOX=", 21) != 0) env.emplace_back(*e);
        if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    }

    // The exit status, or nullopt (the game is killed) when it runs past the limit.
    std::optional<int> Wait(Clock::duration limit) {
        auto until = Clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        pid = 0;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + WTERMSIG(status);
    }
    bool Running() const {
        siginfo_t info{};
        return pid > 0 && ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    std::string Errors() const { return readText(errors); }
};

class Display {
public:
    Display() : display(XOpenDisplay(nullptr)) {}
    ~Display() {
        if (display) XCloseDisplay(display);
    }
    explicit operator bool() const { return display != nullptr; }

    // The top-level window of the game, waiting for it to appear while the game runs.
    Window WindowOf(const Game& game, Clock::duration limit) {
        Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        for (auto until = Clock::now() + limit; Clock::now() < until && game.Running();
             std::this_thread::sleep_for(100ms)) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
                continue;
            Window found = 0;
            for (unsigned i = 0; i < count && !found; ++i)
                if (cardinal(children[i], pidAtom) == uint64_t(game.pid)) found = children[i];
            if (children) XFree(children);
            if (found) return found;
        }
        return 0;
    }

    std::string Title(Window w) {
        Atom name = XInternAtom(display, "_NET_WM_NAME", False);
        Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        Atom type;
        int format;
        unsigned long n, left;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, name, 0, 1024, False, utf8, &type, &format, &n, &left,
                               &data) != Success ||
            !data)
            return {};
        std::string title(reinterpret_cast<char*>(data), n);
        XFree(data);
        return title;
    }

    std::pair<int, int> Size(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, w, &a);
        return {a.width, a.height};
    }

    // What the close button of a window manager sends.
    void Close(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &e);
        XFlush(display);
    }

private:
    uint64_t cardinal(Window w, Atom property) {
        Atom type;
        int format;
        unsigned long n, left;
        unsigned char* data = nullptr;
        uint64_t value = 0;
        if (XGetWindowProperty(display, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                               &left, &data) == Success &&
            data && n == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return value;
    }

    ::Display* display;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("karvelle-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "game");
        // An installation of its own: copies started by other tests never share its path.
        program = dir / "game" / "Karvelle";
        fs::copy_file(KARVELLE_BINARY, program);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path program;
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

TEST_F(StartupTest, RunsUntilTheWindowClosesAndSavesTheSettings) {
    Display display;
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
