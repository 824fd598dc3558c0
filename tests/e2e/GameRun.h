// The real Karvelle run in a scratch folder on the display, and that display read through Xlib:
// its window, title and size, the window system's close, the window's pixels, real key presses.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/WindowCapture.h"

extern char** environ;

namespace E2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// In one read: files of several megabytes are compared here.
inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

inline void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The little-endian 32-bit field at `at` of a file's bytes.
inline uint32_t u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

// False when the file did not appear within the limit.
inline bool waitForFile(const fs::path& path, Clock::duration limit) {
    for (auto until = Clock::now() + limit; Clock::now() < until;
         std::this_thread::sleep_for(100ms))
        if (fs::exists(path)) return true;
    return false;
}

// One run of the game with its standard error in a file. Its message boxes go to standard error
// only, or with boxesOnDisplay to the display as a player sees them.
struct Game {
    pid_t pid = 0;
    pid_t group = 0;
    fs::path errors;

    Game(const fs::path& program, const fs::path& folder, const std::string& errorFile,
         bool boxesOnDisplay = false, std::vector<std::string> args = {})
        : errors(folder / errorFile) {
        std::vector<std::string> env;
        if (!boxesOnDisplay) env.emplace_back("KARVELLE_MESSAGE_BOX=stderr");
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
        // A group of its own, so that what it starts (a message box process) ends with it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::string path = program.string();
        std::vector<char*> argv = {path.data()};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data()),
                  0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        group = pid;
    }
    ~Game() {
        if (group > 0) ::kill(-group, SIGKILL);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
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

// Real key presses go to whichever window has the focus: tests that type on one display take
// its keyboard in turn, across the test processes CTest runs at once.
class KeyboardLock {
public:
    KeyboardLock() {
        const char* name = std::getenv("DISPLAY");
        std::string display = name ? name : "";
        std::replace(display.begin(), display.end(), '/', '_');
        fs::path path = fs::temp_directory_path() / ("karvelle-e2e-keyboard" + display + ".lock");
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    ~KeyboardLock() {
        if (fd >= 0) ::close(fd);
    }
    KeyboardLock(const KeyboardLock&) = delete;
    KeyboardLock& operator=(const KeyboardLock&) = delete;

private:
    int fd = -1;
};

// A key held for a while, through the X test extension, as a player's keyboard sends it.
inline void PressKey(const char* keysym) {
    std::string down = std::string("xdotool keydown ") + keysym;
    std::string up = std::string("xdotool keyup ") + keysym;
    ASSERT_EQ(std::system(down.c_str()), 0) << down;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(std::system(up.c_str()), 0) << up;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// A key held down until the object goes, as a player holds the shot button.
class HeldKey {
public:
    explicit HeldKey(std::string keysym) : keysym(std::move(keysym)) {
        std::string down = "xdotool keydown " + this->keysym;
        EXPECT_EQ(std::system(down.c_str()), 0) << down;
    }
    ~HeldKey() {
        std::string up = "xdotool keyup " + keysym;
        EXPECT_EQ(std::system(up.c_str()), 0) << up;
    }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

private:
    std::string keysym;
};

// Within one percent.
inline bool near(uint64_t a, uint64_t b) {
    return (a > b ? a - b : b - a) * 100 <= std::max(a, b);
}

class Desktop {
public:
    Desktop() : display(XOpenDisplay(nullptr)) {}
    ~Desktop() {
        if (display) XCloseDisplay(display);
    }
    explicit operator bool() const { return display != nullptr; }

    // The top-level window of the game, waiting for it to appear while the game runs.
    // Once it has its title: SDL names a window just after making it, and a loaded machine shows
    // the nameless window in between.
    Window WindowOf(const Game& game, Clock::duration limit) {
        Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        return findWindow(
            [&](Window w) {
                return cardinal(w, pidAtom) == uint64_t(game.pid) && !Title(w).empty();
            },
            [&] { return game.Running(); }, limit);
    }

    // A top-level window with this title, waiting for it up to the limit.
    Window WindowTitled(const std::string& title, Clock::duration limit) {
        return findWindow([&](Window w) { return Title(w) == title; }, [] { return true; }, limit);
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

    // The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
    Picture Capture(Window w) { return CaptureWindow(display, w); }

    // Gives the window the keyboard, as a click on it would.
    void Focus(Window w) {
        XSetInputFocus(display, w, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    // Captures until `done` holds for a picture, or the limit passes (the last picture then).
    template <class Done> Picture waitFor(Window w, Done done, Clock::duration limit = 30s) {
        Picture p;
        for (auto until = Clock::now() + limit; Clock::now() < until;
             std::this_thread::sleep_for(100ms)) {
            p = Capture(w);
            if (p && done(p)) break;
        }
        return p;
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
    // The first top-level window that matches, looking until the limit while waiting() holds.
    template <class Match, class Waiting>
    Window findWindow(Match matches, Waiting waiting, Clock::duration limit) {
        for (auto until = Clock::now() + limit; Clock::now() < until && waiting();
             std::this_thread::sleep_for(100ms)) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
                continue;
            Window found = 0;
            for (unsigned i = 0; i < count && !found; ++i)
                if (matches(children[i])) found = children[i];
            if (children) XFree(children);
            if (found) return found;
        }
        return 0;
    }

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

// A scratch folder per test with an installation of the game of its own, so copies started by
// other tests never share its path.
class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("karvelle-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "game");
        program = dir / "game" / "Karvelle";
        fs::copy_file(KARVELLE_BINARY, program);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path program;
};

} // namespace E2e
