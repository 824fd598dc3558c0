// The updater routine on made-up installations: every answer it gives, the folder it leaves, and
// the installation it refuses or repairs.
#include "UpdaterFixture.h"

namespace {

using namespace UpdaterTest;

// Runs the updater on prepared installations and compares message boxes, exit status and folder
// with what each case expects. A Case holds the set-up and the expected results, and check carries
// it out: set up, snapshot, run, snapshot again, compare. Expect selects how the two snapshots
// must relate. The two table tests pass their cases to check, while the later tests call
// RunUpdater themselves because they need two runs, a link or a look at file permissions.
enum class Expect {
    Unchanged,       // byte for byte, no replay folder made
    UnchangedReplay, // the same, plus the replay folder when it was missing
    Updated,         // the new installation, nothing left over
    NewPair,         // the new game and archive; other files as the case checks
};

// Filled by position in the tables, so the order of the fields matters. The last two have
// defaults, and a case that needs only damage still has to give empty options before it.
struct Case {
    const char* name;
    // Gets the base class so that plain functions such as intermediate fit as well as lambdas;
    // both cast back to QorvaneTest.
    std::function<void(UpdaterTest::Installation&)> setUp;
    // The texts of all boxes in the order shown. An empty list means that no box was recorded, as
    // in the case without a display.
    std::vector<std::string> boxes;
    // 0 also for a run that refuses the installation with a message. kErrorStatus goes with a last
    // box that holds a system error text.
    int status;
    Expect expect;
    RunOptions options = {};
    // Changes what the updater brings along, not the installation. Null leaves it whole.
    std::function<void(Update&)> damage = nullptr;
};

// The using declarations make inherited members public, because the set-up functions reach them
// from outside the class through a QorvaneTest reference.
class QorvaneTest : public Installation {
public:
    using Installation::folder;
    using Installation::MakeInstall;
    using Installation::update;
    using Installation::write;
    fs::path Dir() const { return dir; }

protected:
    // Uses mostly EXPECT, so one run shows every difference of a case in status, boxes and folder
    // together.
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        // All cases share one folder. Without this, what the previous case left would be part of
        // the next one's starting state.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Damage goes to a copy, because the fixture's update serves the following cases too and
        // is what set-ups and the NewPair check read.
        Update used = update;
        if (c.damage) c.damage(used);
        c.setUp(*this);
        // Taken after the set-up and before the run, so stale files or folders that a case adds
        // count as part of the old state.
        Tree before = Snapshot(dir);
        Outcome run = RunUpdater(dir, used, c.options);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.Texts(), c.boxes);
        for (size_t b = 0; b < run.boxes.size(); ++b) {
            // Only the last box of a run that ended with kErrorStatus is an error box. With the
            // boxes {kConfirm, "Access is denied. (5)"}, b = 0 is checked as the question and b =
            // 1 as the warning captioned "Error".
            bool errorBox = run.status == kErrorStatus && b + 1 == run.boxes.size();
            EXPECT_EQ(run.boxes[b].caption, errorBox ? "Error" : kCaption);
            UINT type = errorBox                        ? MB_ICONWARNING
                        : run.boxes[b].text == kConfirm ? MB_YESNO | MB_ICONQUESTION
                                                        : MB_OK;
            EXPECT_EQ(run.boxes[b].type, type) << run.boxes[b].text;
        }
        Tree after = Snapshot(dir);
        switch (c.expect) {
        case Expect::Unchanged:
            EXPECT_TRUE(after == before) << Difference(after, before);
            break;
        case Expect::UnchangedReplay:
            // When the folder was there from the start, this asks for the same as Unchanged.
            EXPECT_TRUE(after == WithReplayFolder(before))
                << Difference(after, WithReplayFolder(before));
            break;
        case Expect::Updated: {
            // The run's umask is handed on, since the permissions of newly made files depend on
            // it. The case with umask 077 would otherwise be compared with the wrong modes.
            Tree want = NewTree(before, c.options.umask);
            EXPECT_TRUE(after == want) << Difference(after, want);
            break;
        }
        case Expect::NewPair:
            // Must come before the lookups below, which would add an empty entry for a missing
            // name. A failed ASSERT leaves check only, so the loop in the test goes on with the
            // next case.
            ASSERT_TRUE(after.count("Karvelle") && after.count("data.dat"));
            // Only the two main files are compared, because these cases stop or fail during the
            // clean-up and may leave other files behind.
            EXPECT_EQ(after["Karvelle"].bytes,
                      std::string(update.Game().begin(), update.Game().end()));
            EXPECT_EQ(after["data.dat"].bytes,
                      std::string(update.archive.begin(), update.archive.end()));
            break;
        }
    }
};

// Fails every call named api whose path contains part.
CallPolicy failing(std::string api, std::string part, DWORD error = ERROR_ACCESS_DENIED) {
    // Captures by value, since the policy is called long after failing has returned. The path is
    // searched for part anywhere: "data.dat" also meets "data.dat.old", "Karvelle.new -> Karvelle"
    // picks out one move, and an empty part fits every path, which is how all hard links are made
    // to fail.
    return [=](size_t, const std::string& a, const std::string& path) {
        return a == api && path.find(part) != std::string::npos ? error : DWORD(ERROR_SUCCESS);
    };
}

void intermediate(Installation& i) {
    // The cast holds because check passes its own object, which is a QorvaneTest. Calling this
    // with another kind of Installation would be undefined.
    static_cast<QorvaneTest&>(i).MakeInstall(kIntermediateA);
}

// The boxes of a run that was answered yes and then showed one more message.
const std::vector<std::string> kConfirmed(std::string then) {
    return {kConfirm, then};
}

TEST_F(QorvaneTest, EveryOutcomeLeavesItsFolder) {
    auto t = [](Installation& i) -> QorvaneTest& { return static_cast<QorvaneTest&>(i); };
    // Three kinds of failure are kept apart here. A refusal, or a failed write of the new game,
    // gives kReadFailed with status 0. A failed backup or swap gives the system's text with
    // kErrorStatus, and Unchanged then demands that an archive already swapped is put back. A
    // failure after both swaps keeps the new pair, and a failed delete there even ends with kDone.
    const Case cases[] = {
        {"game missing",
         [&](Installation& i) { intermediate(i), fs::remove(t(i).Dir() / "Karvelle"); },
         {kGameMissing},
         0,
         Expect::Unchanged},
        {"game is a folder",
         [&](Installation& i) {
             // The file has to go first, because a folder cannot be made under a name that is
             // taken.
             intermediate(i), fs::remove(t(i).Dir() / "Karvelle"), t(i).folder("Karvelle");
         },
         {kGameMissing},
         0,
         Expect::Unchanged},
        {"archive missing",
         [&](Installation& i) { intermediate(i), fs::remove(t(i).Dir() / "data.dat"); },
         {kArchiveMissing},
         0,
         Expect::Unchanged},
        {"archive is a folder beside a backup",
         [&](Installation& i) {
             intermediate(i);
             // The old archive is still there under its backup name, yet the run must report it
             // missing and not move it back.
             fs::rename(t(i).Dir() / "data.dat", t(i).Dir() / "data.dat.old");
             t(i).folder("data.dat");
         },
         {kArchiveMissing},
         0,
         Expect::Unchanged},
        {"answered no", intermediate, {kConfirm}, 0, Expect::Unchanged, {.confirm = IDNO}},
        {"no display", intermediate, {}, 0, Expect::Unchanged, {.answerBoxes = false}},
        {"already current, replay folder made",
         [&](Installation& i) {
             // The third argument leaves the replay folder out, so the run has one to make.
             t(i).MakeInstall(kIntermediateA, 0, false);
             // These 5000 bytes pass for the current build. The run then has to leave the archive
             // as MakeInstall wrote it and add nothing but the replay folder.
             t(i).write("Karvelle", std::string(5000, 'n'), 0755);
         },
         kConfirmed(kAlready), 0, Expect::UnchangedReplay},
        {"unknown size", [&](Installation& i) { intermediate(i), t(i).write("Karvelle", "tiny"); },
         kConfirmed(kReadFailed), 0, Expect::UnchangedReplay},
        {"empty game", [&](Installation& i) { intermediate(i), t(i).write("Karvelle", ""); },
         kConfirmed(kReadFailed), 0, Expect::UnchangedReplay},
        {"a new archive's name is a folder",
         [&](Installation& i) { intermediate(i), t(i).folder("data.dat.new"); },
         kConfirmed(kReadFailed), 0, Expect::Unchanged},
        {"a new game's name is a folder",
         [&](Installation& i) { intermediate(i), t(i).folder("Karvelle.new"); },
         kConfirmed(kReadFailed), 0, Expect::Unchanged},
        {"writing the new game fails",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {.calls = failing("WriteFile", "Karvelle.new", ERROR_DISK_FULL)}},
        {"unreadable archive",
         intermediate,
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::Unchanged,
         {.calls = failing("ReadFile", "data.dat")}},
        {"archive backup name is a folder",
         [&](Installation& i) { intermediate(i), t(i).folder("data.dat.old"); },
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::Unchanged},
        {"game backup name is a folder",
         [&](Installation& i) { intermediate(i), t(i).folder("Karvelle.old"); },
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::Unchanged},
        {"oldest archive backup name is a folder",
         [&](Installation& i) { t(i).MakeInstall(kOldest), t(i).folder("data.dat.old2"); },
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::Unchanged},
        {"replacing the game fails after the archive",
         intermediate,
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::Unchanged,
         {.calls = failing("MoveFileExW", "Karvelle.new -> Karvelle")}},
        {"a link error other than no links",
         intermediate,
         {kConfirm, "The system cannot write to the specified device. (29)\r\n"},
         kErrorStatus,
         Expect::Unchanged,
         {.calls = failing("CreateHardLinkW", "data.dat", ERROR_WRITE_FAULT)}},
        {"no hard links: checked copies",
         intermediate,
         kConfirmed(kDone),
         0,
         Expect::Updated,
         {.calls = failing("CreateHardLinkW", "", ERROR_NOT_SUPPORTED)}},
        {"intermediate", intermediate, kConfirmed(kDone), 0, Expect::Updated},
        {"oldest", [&](Installation& i) { t(i).MakeInstall(kOldest); }, kConfirmed(kDone), 0,
         Expect::Updated},
        {"no replay folder", [&](Installation& i) { t(i).MakeInstall(kOldest, 0, false); },
         kConfirmed(kDone), 0, Expect::Updated},
        {"stale backups and new files",
         [&](Installation& i) {
             intermediate(i);
             // Every backup and new-file name is taken by a regular file. The run must overwrite
             // or remove all five, unlike the cases where a folder holds such a name and the run
             // gives up.
             for (const char* name :
                  {"Karvelle.old", "data.dat.old", "data.dat.old2", "Karvelle.new", "data.dat.new"})
                 t(i).write(name, std::string("stale"));
         },
         kConfirmed(kDone), 0, Expect::Updated},
        {"umask 077", intermediate, kConfirmed(kDone), 0, Expect::Updated, {.umask = 077}},
        {"a failed delete in the clean-up",
         intermediate,
         kConfirmed(kDone),
         0,
         Expect::NewPair,
         {.calls = failing("DeleteFileW", "score.dat")}},
        {"the replay listing fails",
         intermediate,
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::NewPair,
         {.calls = failing("FindNextFileW", "replay")}},
        {"closing the replay listing fails",
         intermediate,
         {kConfirm, "Access is denied. (5)\r\n"},
         kErrorStatus,
         Expect::NewPair,
         {.calls = failing("FindClose", "replay")}},
        {"resume: new archive beside the old game",
         [&](Installation& i) {
             intermediate(i);
             auto& q = t(i);
             // Rebuilds the state between the two swaps: the old archive is in its backup, the new
             // one is in place and the game is still old. The half-written Karvelle.new must not
             // be used as it is; the run has to finish with the complete game.
             fs::rename(q.Dir() / "data.dat", q.Dir() / "data.dat.old");
             q.write("data.dat", q.update.archive);
             q.write("Karvelle.new", std::string("half"));
         },
         kConfirmed(kDone), 0, Expect::Updated},
    };
    for (const Case& c : cases)
        check(c);
}

// Damage comes in two ways: archive alters the installed data.dat through setUp, and resource
// alters the updater's own data through damage. In both, the user has already confirmed, and the
// run must find the fault before it changes a file.
TEST_F(QorvaneTest, DamagedArchivesAndResourcesAreRefusedWithNothingChanged) {
    auto t = [](Installation& i) -> QorvaneTest& { return static_cast<QorvaneTest&>(i); };
    auto archive = [&](std::function<void(Bytes&)> change) {
        // Returns a set-up that keeps its own copy of change, as the table calls it only after
        // archive has returned.
        return [=](Installation& i) {
            intermediate(i);
            // Starts from an archive with 113 members, so that the change is the only thing wrong
            // with it. The count has to suit the game: 113 members are refused beside the oldest
            // game, and 112 beside an intermediate one.
            Bytes bytes = t(i).update.OldArchive(113);
            change(bytes);
            t(i).write("data.dat", bytes);
        };
    };
    auto resource = [](int id, std::function<void(std::optional<Bytes>&)> change) {
        // The entry is an optional: reset makes the resource missing, while the other cases alter
        // or replace its bytes. check passes its copy of the update here.
        return [=](Update& u) { change(u.resources[id]); };
    };
    const Case cases[] = {
        {"one byte short", archive([](Bytes& b) { b.pop_back(); }), kConfirmed(kReadFailed), 0,
         Expect::Unchanged},
        {"one byte long", archive([](Bytes& b) { b.push_back(0); }), kConfirmed(kReadFailed), 0,
         Expect::Unchanged},
        {"a changed entry", archive([](Bytes& b) { b[40] += 1, b.push_back(0); }),
         kConfirmed(kReadFailed), 0, Expect::Unchanged},
        {"451 bytes", archive([](Bytes& b) { b.resize(451); }), kConfirmed(kReadFailed), 0,
         Expect::Unchanged},
        {"452 bytes", archive([](Bytes& b) { b.resize(452); }), kConfirmed(kReadFailed), 0,
         Expect::Unchanged},
        {"113 members under the oldest game",
         [&](Installation& i) { t(i).MakeInstall(kOldest, 113); }, kConfirmed(kReadFailed), 0,
         Expect::Unchanged},
        {"112 members under an intermediate game",
         [&](Installation& i) { t(i).MakeInstall(kIntermediateB, 112); }, kConfirmed(kReadFailed),
         0, Expect::Unchanged},
        {"the game resource missing",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(102, [](auto& r) { r.reset(); })},
        {"the game resource of an earlier build's size",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(102, [](auto& r) { r = Bytes(kOldest, 'x'); })},
        {"the short table one entry long",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(103, [](auto& r) { r->resize(456); })},
        {"the full table unlike the short one",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(105, [](auto& r) { (*r)[0] ^= 1; })},
        {"member 112 of another size",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(104, [](auto& r) { r->push_back(0); })},
        {"members 113 to 115 short",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(106, [](auto& r) { r->pop_back(); })},
        {"the full table missing",
         intermediate,
         kConfirmed(kReadFailed),
         0,
         Expect::Unchanged,
         {},
         resource(105, [](auto& r) { r.reset(); })},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(QorvaneTest, BothIntermediateBuildsGiveTheSameTree) {
    MakeInstall(kIntermediateA);
    Outcome first = RunUpdater(dir, update);
    // Kept before the folder is emptied; the second installation is then built at the same path,
    // and nothing of the first can slip into its tree.
    Tree a = Snapshot(dir);
    fs::remove_all(dir);
    fs::create_directories(dir);
    MakeInstall(kIntermediateB);
    Outcome second = RunUpdater(dir, update);
    EXPECT_EQ(first.Texts(), kConfirmed(kDone));
    EXPECT_EQ(second.Texts(), kConfirmed(kDone));
    EXPECT_TRUE(Snapshot(dir) == a) << Difference(Snapshot(dir), a);
}

// Covers what the made-up "already current" case cannot: the second run judges files that the
// updater itself wrote.
TEST_F(QorvaneTest, ASecondRunFindsTheNewBuildAndChangesNothing) {
    MakeInstall(kIntermediateA);
    ASSERT_EQ(RunUpdater(dir, update).Texts(), kConfirmed(kDone));
    Tree updated = Snapshot(dir);
    Outcome again = RunUpdater(dir, update);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.Texts(), kConfirmed(kAlready));
    EXPECT_TRUE(Snapshot(dir) == updated);
}

TEST_F(QorvaneTest, AReplayFolderThatIsALinkIsLeftAlone) {
    // Made without a replay folder, which leaves the name free for the link below.
    MakeInstall(kIntermediateA, 0, false);
    fs::create_directories(base / "elsewhere");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the updater starts.
    std::ofstream(base / "elsewhere" / "rep_01.dat") << "someone else's";
    fs::create_directory_symlink(base / "elsewhere", dir / "replay");
    Tree before = Snapshot(dir);
    EXPECT_EQ(RunUpdater(dir, update).Texts(), kConfirmed(kDone));
    EXPECT_TRUE(Snapshot(dir) == NewTree(before)) << Difference(Snapshot(dir), NewTree(before));
    // Looks at the file by its real path, which shows whether the clean-up went through the link
    // and deleted on the other side.
    EXPECT_TRUE(fs::exists(base / "elsewhere" / "rep_01.dat"));
}

TEST_F(QorvaneTest, TheNewGameCanBeRun) {
    MakeInstall(kOldest);
    ASSERT_EQ(RunUpdater(dir, update, {.umask = 027}).Texts(), kConfirmed(kDone));
    // A umask of 027 takes write from the group and everything from others, so 0777 and 0755 would
    // both become 0750.
    EXPECT_EQ(fs::status(dir / "Karvelle").permissions(), fs::perms(0750));
    // Asks the system whether this very process may execute the file, beyond the mode bits
    // compared above.
    EXPECT_EQ(::access((dir / "Karvelle").c_str(), X_OK), 0);
}

} // namespace
