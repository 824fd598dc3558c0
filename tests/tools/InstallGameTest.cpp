// tools/install-game with HOME and XDG_DATA_HOME in a scratch folder: the game folder it fills,
// the saves it never touches, the launcher, desktop entry and icon, and what uninstalling leaves.
#include "e2e/GameRun.h"
#include "tests/platform/PermissionBits.h"

#include <cstdio>
#include <map>

namespace {

using namespace E2e;

// A status of -1 means there was no exit code: the command could not be started or did not exit
// normally.
struct Result {
    int status = -1;
    std::string output; // standard output and error
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the words through the shell, each quoted, so a path with a space such as "my games" stays
// one argument. The child inherits the environment that the tests set with setenv.
Result run(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& w : words)
        command += quoted(w) + " ";
    command += "2>&1";
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // The output is read to its end before pclose, since a child blocked on a full pipe would
    // never exit.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Result installGame(const std::vector<std::string>& args) {
    std::vector<std::string> words = {INSTALL_GAME};
    words.insert(words.end(), args.begin(), args.end());
    return run(words);
}

const fs::path kBuild = KARVELLE_BUILD;

// What a player has gathered: settings, scores, a replay and a scenario text.
const std::map<std::string, std::string> kSaves = {
    {"config.ini", "[Volume]\r\nBGM=40\r\n"},
    {"score.dat", std::string("\x01\x00\xff\x7f score", 10)},
    {"score2.dat", std::string("\x00\x01\x00\x01", 4)},
    {"replay/rep_01.dat", std::string("\x03\x00\x00\x00 replay", 11)},
    {"シナリオ/stage1.txt", "夜の空\n"},
};

// Some names contain a folder, such as replay/rep_01.dat, so the parent is created before each
// file.
void writeSaves(const fs::path& folder) {
    for (const auto& [name, bytes] : kSaves) {
        fs::create_directories((folder / name).parent_path());
        writeText(folder / name, bytes);
    }
}

// Compares whole contents, so a save that was rewritten or cut short fails just like a missing
// one.
void expectSaves(const fs::path& folder, const char* after) {
    for (const auto& [name, bytes] : kSaves)
        EXPECT_EQ(readText(folder / name), bytes) << name << " after " << after;
}

// Equal bytes alone are not enough: the program must also be executable by its owner, or it could
// not be started.
void expectInstalled(const fs::path& folder) {
    EXPECT_EQ(readText(folder / "Karvelle"), readText(kBuild / "game" / "Karvelle"));
    EXPECT_EQ(readText(folder / "data.dat"), readText(kBuild / "game" / "data.dat"));
    EXPECT_NE(fs::status(folder / "Karvelle").permissions() & fs::perms::owner_exec,
              fs::perms::none);
}

// Lists the top level only. The iteration order is unspecified, so the names are sorted to be
// comparable with a fixed list.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A home of its own per test, and none of the caller's overrides.
class InstallGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs and separate tests out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("karvelle-install-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise supply files that
        // the test takes for newly installed ones.
        fs::remove_all(root);
        fs::create_directories(root / "home");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::unsetenv("KARVELLE_HOME");
        ::unsetenv("PREFIX");
    }
    void TearDown() override {
        // Owner rights are restored on the root before the removal, which needs to write to it.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    fs::path root;
};

TEST_F(InstallGameTest, ReplacesOnlyTheProgramAndArchiveAndUninstallKeepsTheSaves) {
    const fs::path folder = root / "data" / "karvelle";
    Result first = installGame({kBuild});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(folder.string()), std::string::npos) << first.output;
    expectInstalled(folder);

    writeSaves(folder);
    // Both installed files are given other contents, so expectInstalled passes again only if the
    // second run really replaces them.
    writeText(folder / "Karvelle", "an older build");
    writeText(folder / "data.dat", "an older archive");
    Result second = installGame({kBuild});
    ASSERT_EQ(second.status, 0) << second.output;
    expectInstalled(folder);
    expectSaves(folder, "a second installation");
    // The full listing also catches additions, such as a backup or temporary file left beside the
    // game. Sorting is by bytes, so the capital K comes first and the Japanese name last.
    EXPECT_EQ(entries(folder),
              (std::vector<std::string>{"Karvelle", "config.ini", "data.dat", "replay", "score.dat",
                                        "score2.dat", "シナリオ"}));

    Result removed = installGame({"--uninstall"});
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_NE(removed.output.find(folder.string()), std::string::npos) << removed.output;
    EXPECT_FALSE(fs::exists(folder / "Karvelle"));
    EXPECT_FALSE(fs::exists(folder / "data.dat"));
    expectSaves(folder, "uninstalling");
}

TEST_F(InstallGameTest, TheGameFolderFollowsTheEnvironment) {
    struct Case {
        const char* name;
        const char* karvelleHome; // under the scratch folder; null for unset
        bool xdgDataHome;
        const char* folder;
    };
    // Ordered by precedence: the first case sets both variables and KARVELLE_HOME must win, the
    // second leaves only XDG_DATA_HOME, and the third falls back to a path below HOME.
    const Case cases[] = {
        {"KARVELLE_HOME over XDG_DATA_HOME", "my games/k", true, "my games/k"},
        {"XDG_DATA_HOME", nullptr, true, "data/karvelle"},
        {"neither", nullptr, false, "home/.local/share/karvelle"},
    };
    for (const Case& c : cases) {
        if (c.karvelleHome)
            ::setenv("KARVELLE_HOME", (root / c.karvelleHome).c_str(), 1);
        else
            ::unsetenv("KARVELLE_HOME");
        if (c.xdgDataHome)
            ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        Result r = installGame({kBuild});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.output;
        EXPECT_TRUE(fs::exists(root / c.folder / "data.dat")) << c.name << ": " << r.output;
        // The output must be exactly the path and a newline, with no other text around it.
        EXPECT_EQ(installGame({"--folder"}).output, (root / c.folder).string() + "\n") << c.name;
    }
}

TEST_F(InstallGameTest, AFolderThatCannotBeMadeOrWrittenIsNamed) {
    // A regular file where a parent folder is needed makes creating anything below it fail.
    writeText(root / "file", "a file, not a folder");
    fs::create_directories(root / "read-only");
    // Without the write bit the folder can be entered and listed, but no file can be created in
    // it.
    fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* variable;
        const char* value; // under the scratch folder
        const char* named;
        bool desktop;
    };
    const Case cases[] = {
        {"KARVELLE_HOME", "file/karvelle", "file/karvelle", false},
        {"KARVELLE_HOME", "read-only", "read-only", false},
        {"PREFIX", "file/prefix", "file/prefix/bin", true},
    };
    for (const Case& c : cases) {
        ::setenv(c.variable, (root / c.value).c_str(), 1);
        Result r;
        // A process run as root normally ignores the mode bits, and the read-only case relies on
        // them being enforced for the installer.
        TestSupport::StartHeldToPermissionBits([&] {
            r = c.desktop ? installGame({"--desktop", kBuild}) : installGame({kBuild});
        });
        EXPECT_NE(r.status, 0) << c.value;
        // The message must hold the full path of the folder concerned. For PREFIX that is the bin
        // folder below it, not the value of the variable itself.
        EXPECT_NE(r.output.find((root / c.named).string()), std::string::npos)
            << c.value << ": " << r.output;
        ::unsetenv(c.variable);
    }
}

TEST_F(InstallGameTest, TheDesktopEntryValidatesAndUninstallRemovesItAll) {
    // The space in the prefix makes the quotes around the Exec path necessary; unquoted, the path
    // would be split at the space.
    const fs::path prefix = root / "my prefix";
    ::setenv("PREFIX", prefix.c_str(), 1);
    Result r = installGame({"--desktop", kBuild});
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path launcher = prefix / "bin" / "karvelle";
    const fs::path entry = prefix / "share" / "applications" / "karvelle.desktop";
    const fs::path icon =
        prefix / "share" / "icons" / "hicolor" / "32x32" / "apps" / "karvelle.png";
    Result valid = run({"desktop-file-validate", entry});
    EXPECT_EQ(valid.status, 0) << valid.output;
    // The validator can exit with 0 and still print warnings or hints, so its output must be empty
    // as well.
    EXPECT_EQ(valid.output, "");
    EXPECT_NE(readText(entry).find("\nExec=\"" + launcher.string() + "\"\n"), std::string::npos)
        << readText(entry);
    EXPECT_EQ(readText(icon), readText(kBuild / "resources" / "karvelle_icon.png"));
    // Written between installing and uninstalling, so the uninstaller finds the saves beside the
    // program it removes.
    writeSaves(root / "data" / "karvelle");

    Result removed = installGame({"--uninstall"});
    ASSERT_EQ(removed.status, 0) << removed.output;
    for (const fs::path& p : {launcher, entry, icon, root / "data" / "karvelle" / "Karvelle"})
        EXPECT_FALSE(fs::exists(p)) << p;
    expectSaves(root / "data" / "karvelle", "uninstalling");
}

TEST_F(InstallGameTest, TheLauncherStartsTheGameInItsFolder) {
    Desktop display;
    if (!display) GTEST_SKIP() << "no display";
    const fs::path folder = root / "my games" / "karvelle";
    ::setenv("KARVELLE_HOME", folder.c_str(), 1);
    Result r = installGame({"--desktop", kBuild});
    ASSERT_EQ(r.status, 0) << r.output;
    // Starting from an unrelated folder shows whether the launcher changes to the game folder:
    // files the game creates by relative path would otherwise land here.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);

    // PREFIX is unset in SetUp, so the launcher is expected under .local in the scratch home.
    Game game(root / "home" / ".local" / "bin" / "karvelle", elsewhere, "errors.txt");
    Window window = display.WindowOf(game, 60s);
    ASSERT_NE(window, 0u) << game.Errors();
    display.Close(window);
    std::optional<int> status = game.Wait(60s);
    // An empty status means the game did not end within 60 seconds of the close request, as
    // opposed to ending with an error.
    ASSERT_TRUE(status) << "still running after the close";
    EXPECT_EQ(*status, 0) << game.Errors();
    EXPECT_TRUE(fs::exists(folder / "config.ini"));
    EXPECT_TRUE(fs::is_directory(folder / "replay"));
    EXPECT_TRUE(fs::is_directory(folder / "シナリオ"));
    // Only the error log named when starting the game may appear here; any other entry means that
    // the game wrote to its starting folder.
    EXPECT_EQ(entries(elsewhere), std::vector<std::string>{"errors.txt"});
}

} // namespace
