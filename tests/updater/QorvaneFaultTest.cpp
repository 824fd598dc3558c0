// Every file call of an update failed in turn, and the update ended at every call in turn: the
// folder is always the old installation, the new one, or the state between the two swaps that
// the next run finishes.
#include "UpdaterFixture.h"

#include <algorithm>
#include <iostream>

namespace {

using namespace UpdaterTest;

constexpr int kKilled = 9;

enum class Phase { Before, ReplayFolder, Link, CleanUp };

struct Path {
    const char* name;
    uint32_t gameBytes;
    bool replays; // without them the routine makes the replay folder
};

void PrintTo(const Path& path, std::ostream* out) {
    *out << path.name;
}

class QorvaneFaultTest : public Installation, public ::testing::WithParamInterface<Path> {
protected:
    void fresh() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        MakeInstall(GetParam().gameBytes, 0, GetParam().replays);
    }

    static Phase phaseOf(const std::vector<Call>& calls, size_t k) {
        auto last = std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) {
            return c.api == "MoveFileExW" && c.path == "Karvelle.new -> Karvelle";
        });
        size_t swapped = size_t(calls.rend() - last) - 1;
        if (k > swapped) return Phase::CleanUp;
        if (calls[k].path == "replay") return Phase::ReplayFolder;
        return calls[k].api == "CreateHardLinkW" ? Phase::Link : Phase::Before;
    }

    std::string bytesOf(const Bytes& b) const { return std::string(b.begin(), b.end()); }

    // The old installation, or the new pair (the saves may be gone).
    void expectOldOrNewPair(const Tree& after, const Tree& before, bool old,
                            const std::string& what) {
        if (old) {
            EXPECT_TRUE(after == before || after == WithReplayFolder(before))
                << what << "\n"
                << Difference(after, WithReplayFolder(before));
            return;
        }
        EXPECT_EQ(after.at("Karvelle").bytes, bytesOf(update.Game())) << what;
        EXPECT_EQ(after.at("data.dat").bytes, bytesOf(update.archive)) << what;
    }

    // What a kill may leave: the old pair (saves intact, backups equal to the old files, new
    // files of any content), the new archive beside the old game, or the new pair.
    void expectKillState(const Tree& after, const Tree& before, const std::string& what) {
        const std::string oldGame = before.at("Karvelle").bytes,
                          oldArchive = before.at("data.dat").bytes;
        const std::string game = after.at("Karvelle").bytes, archive = after.at("data.dat").bytes;
        bool oldPair = game == oldGame && archive == oldArchive;
        bool resume = game == oldGame && archive == bytesOf(update.archive);
        bool newPair = game == bytesOf(update.Game()) && archive == bytesOf(update.archive);
        ASSERT_TRUE(oldPair || resume || newPair) << what;
        for (const char* backup : {"data.dat.old", "data.dat.old2"}) {
            if (after.count(backup) && !newPair) {
                EXPECT_EQ(after.at(backup).bytes, oldArchive) << what;
            }
        }
        if (after.count("Karvelle.old") && !newPair) {
            EXPECT_EQ(after.at("Karvelle.old").bytes, oldGame) << what;
        }
        if (!oldPair) return;
        for (const auto& [path, node] : before)
            EXPECT_TRUE(after.count(path) && after.at(path) == node) << what << ": " << path;
    }

    // The run that records every call, then the checks of failing or ending at call k.
    // A fresh installation updated with the calls of failures failed.
    Outcome runFailing(const std::map<size_t, DWORD>& failures) {
        fresh();
        return RunUpdater(dir, update,
                          {.calls = [failures](size_t i, const std::string&, const std::string&) {
                              auto it = failures.find(i);
                              return it == failures.end() ? DWORD(ERROR_SUCCESS) : it->second;
                          }});
    }

    // A link that fails as on a file system without links leaves the new installation through
    // a checked copy; any call of that copy failing fails the backup.
    void failEach(const std::vector<Call>& calls, const Tree& before) {
        for (size_t k = 0; k < calls.size(); ++k) {
            std::string what =
                "fail " + std::to_string(k) + " " + calls[k].api + " " + calls[k].path;
            Phase phase = phaseOf(calls, k);
            DWORD error =
                phase == Phase::Link ? DWORD(ERROR_NOT_SUPPORTED) : DWORD(ERROR_ACCESS_DENIED);
            Outcome run = runFailing({{k, error}});
            EXPECT_TRUE(run.status == 0 || run.status == kErrorStatus) << what;
            expectOldOrNewPair(Snapshot(dir), before, phase == Phase::Before, what);
            if (phase != Phase::Link) continue;
            for (size_t j = k + 1; j < run.calls.size() && run.calls[j].api != "MoveFileExW"; ++j) {
                std::string copy = what + " / " + std::to_string(j) + " " + run.calls[j].api + " " +
                                   run.calls[j].path;
                Outcome failed = runFailing({{k, error}, {j, ERROR_ACCESS_DENIED}});
                EXPECT_EQ(failed.status, kErrorStatus) << copy;
                expectOldOrNewPair(Snapshot(dir), before, true, copy);
            }
        }
    }
};

TEST_P(QorvaneFaultTest, AFailingCallLeavesTheOldOrTheNewInstallation) {
    fresh();
    Tree before = Snapshot(dir);
    Outcome clean = RunUpdater(dir, update, {.calls = allowAll});
    ASSERT_EQ(clean.Texts(), (std::vector<std::string>{kConfirm, kDone}));
    ASSERT_TRUE(Snapshot(dir) == NewTree(before)) << Difference(Snapshot(dir), NewTree(before));
    ASSERT_GT(clean.calls.size(), 20u);
    failEach(clean.calls, before);
}

TEST_P(QorvaneFaultTest, AnUpdateEndedAnywhereIsFinishedByTheNextRun) {
    fresh();
    Tree before = Snapshot(dir);
    const Tree want = NewTree(before);
    size_t calls = RunUpdater(dir, update, {.calls = allowAll}).calls.size();
    std::map<std::string, int> seen;
    for (size_t k = 0; k < calls; ++k) {
        std::string what = "killed at " + std::to_string(k);
        fresh();
        Outcome killed = RunUpdater(
            dir, update, {.calls = [k](size_t i, const std::string&, const std::string&) {
                if (i == k) ::_exit(kKilled);
                return DWORD(ERROR_SUCCESS);
            }});
        ASSERT_EQ(killed.status, kKilled) << what;
        Tree after = Snapshot(dir);
        expectKillState(after, before, what);
        bool newGame = after.at("Karvelle").bytes == bytesOf(update.Game());
        bool leftovers = std::any_of(after.begin(), after.end(), [](const auto& entry) {
            return entry.first.ends_with(".old") || entry.first.ends_with(".old2") ||
                   entry.first.ends_with(".new");
        });
        bool newArchive = after.at("data.dat").bytes == bytesOf(update.archive);
        std::string state = !newGame    ? (newArchive ? "new archive, old game" : "old pair")
                            : leftovers ? "new pair, leftovers"
                                        : "new pair, clean";
        ++seen[state];
        Outcome rerun = RunUpdater(dir, update);
        EXPECT_EQ(rerun.Texts(),
                  (std::vector<std::string>{kConfirm, newGame && !leftovers ? kAlready : kDone}))
            << what << " (" << state << ")";
        Tree final = Snapshot(dir);
        EXPECT_TRUE(final == want) << what << " (" << state << ")\n" << Difference(final, want);
    }
    std::string counts;
    for (const auto& [state, n] : seen)
        counts += " " + state + ": " + std::to_string(n) + ";";
    std::cout << GetParam().name << ", " << calls << " kill points:" << counts << "\n";
}

// Two updaters started at the same instant in one folder: exactly one updates, the other finds
// the folder taken (or, when it comes late, already updated) and changes nothing.
TEST_P(QorvaneFaultTest, OfTwoUpdatersStartedTogetherExactlyOneUpdates) {
    constexpr int kTrials = 40;
    fresh();
    const Tree want = NewTree(Snapshot(dir));
    for (int trial = 0; trial < kTrials; ++trial) {
        std::string what = "trial " + std::to_string(trial);
        fresh();
        std::vector<std::vector<std::string>> texts = RunTogether(dir, update, 2);
        int done = 0;
        for (const std::vector<std::string>& t : texts) {
            ASSERT_EQ(t.size(), 2u) << what;
            EXPECT_EQ(t[0], kConfirm) << what;
            if (t[1] == kDone) {
                ++done;
                continue;
            }
            EXPECT_TRUE(t[1] == kReadFailed || t[1] == kAlready) << what << ": " << t[1];
        }
        EXPECT_EQ(done, 1) << what;
        Tree final = Snapshot(dir);
        EXPECT_TRUE(final == want) << what << "\n" << Difference(final, want);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, QorvaneFaultTest,
                         ::testing::Values(Path{"Intermediate", kIntermediateA, true},
                                           Path{"Oldest", kOldest, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
