#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each test installs copies of the probe program in folders of its own, so copies started by
// other tests never share their path.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("karvelle-instance-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        for (Holder& h : holders)
            end(h, true);
        fs::remove_all(dir);
    }

    fs::path install(const std::string& folder, const std::string& name = "Karvelle") {
        fs::create_directories(dir / folder);
        fs::path path = dir / folder / name;
        fs::copy_file(INSTANCE_PROBE, path);
        return path;
    }

    struct Holder {
        pid_t pid = 0;
        int input = -1;
        bool reaped = false;
    };

    // A copy that runs until end() closes its input.
    Holder& hold(const fs::path& program) {
        int fds[2];
        // Close-on-exec, so no other copy keeps this one's input open.
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        Holder h;
        std::string arg0 = program.string(), arg1 = "hold";
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        EXPECT_EQ(posix_spawn(&h.pid, arg0.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        h.input = fds[1];
        holders.push_back(h);
        return holders.back();
    }

    // Ends a holder; unreaped, it stays a zombie until the test ends.
    void end(Holder& h, bool reap) {
        if (h.input >= 0) ::close(h.input), h.input = -1;
        siginfo_t info{};
        if (!h.reaped) ::waitid(P_PID, id_t(h.pid), &info, WEXITED | (reap ? 0 : WNOWAIT));
        h.reaped = h.reaped || reap;
    }

    // The check's exit status (0 start, 1 refuse) and how long it took.
    std::pair<int, Clock::duration> check(const fs::path& program) {
        std::string arg0 = program.string(), arg1 = "check";
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        pid_t pid = 0;
        auto start = Clock::now();
        EXPECT_EQ(posix_spawn(&pid, arg0.c_str(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Clock::now() - start};
    }

    fs::path dir;
    std::deque<Holder> holders;
};

constexpr auto kWait = std::chrono::milliseconds(5000);

TEST_F(SingleInstanceTest, AloneOrBesideOtherInstallationsStarts) {
    fs::path game = install("a");
    EXPECT_EQ(check(game).first, 0);
    // Same file name in another folder, and another spelling of it in the same folder.
    hold(install("b"));
    hold(install("a", "karvelle"));
    auto [status, took] = check(game);
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, kWait);
}

TEST_F(SingleInstanceTest, OneOtherThatEndsWithinTheWaitLetsThisOneStart) {
    fs::path game = install("a");
    Holder& other = hold(game);
    std::string arg0 = game.string(), arg1 = "check";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t checker = 0;
    ASSERT_EQ(posix_spawn(&checker, arg0.c_str(), nullptr, nullptr, argv, environ), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    end(other, true);
    int status = 0;
    ::waitpid(checker, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SingleInstanceTest, OneOtherThatStaysIsRefusedAfterTheWait) {
    fs::path game = install("a");
    hold(game);
    auto [status, took] = check(game);
    EXPECT_EQ(status, 1);
    EXPECT_GE(took, kWait - std::chrono::milliseconds(100));
}

TEST_F(SingleInstanceTest, TwoOthersAreRefusedAtOnce) {
    fs::path game = install("a");
    hold(game);
    hold(game);
    auto [status, took] = check(game);
    EXPECT_EQ(status, 1);
    EXPECT_LT(took, kWait);
}

// Checking at one instant, each sees the other: the later start gives way to the earlier one,
// also when both started in the same clock tick.
TEST_F(SingleInstanceTest, OfTwoStartedTogetherExactlyOneStarts) {
    fs::path game = install("a");
    for (int trial = 0; trial < 2; ++trial) {
        std::string arg0 = game.string(), arg1 = "start";
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        int inputs[2][2];
        pid_t pids[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(::pipe2(inputs[i], O_CLOEXEC), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, inputs[i][0], 0);
            EXPECT_EQ(posix_spawn(&pids[i], arg0.c_str(), &actions, nullptr, argv, environ), 0);
            posix_spawn_file_actions_destroy(&actions);
            ::close(inputs[i][0]);
        }
        // Both are running before either checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(::write(inputs[i][1], "g", 1), 1);
        // The refused one ends after its wait; the one that started holds until told.
        int ended = 0, status = 0;
        for (auto until = Clock::now() + kWait * 2; ended == 0 && Clock::now() < until;) {
            for (pid_t pid : pids)
                if (::waitpid(pid, &status, WNOHANG) == pid) ended = pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int i = 0; i < 2; ++i)
            ::close(inputs[i][1]);
        int other = 0;
        ::waitpid(ended == pids[0] ? pids[1] : pids[0], &other, 0);
        if (ended == 0) ::waitpid(pids[0], &status, 0);
        EXPECT_NE(ended, 0) << "trial " << trial << ": both started";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "trial " << trial;
        EXPECT_EQ(WEXITSTATUS(other), 0) << "trial " << trial;
    }
}

TEST_F(SingleInstanceTest, AnEndedCopyNotYetReapedDoesNotCount) {
    fs::path game = install("a");
    end(hold(game), false);
    auto [status, took] = check(game);
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, kWait);
}

} // namespace
