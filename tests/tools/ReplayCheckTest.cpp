// The replay checker on a golden of tests/golden/: files it cannot play are refused with a clear
// message, and a trace that no longer matches is reported by step, object and field.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string output;
};

// The arguments go to the shell unquoted, so one string can carry several, and a path with a space
// would be split. The dummy SDL drivers let the checker run without a screen or sound device.
Result check(const std::string& arguments) {
    Result r;
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                                REPLAY_CHECK + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    // A checker that died from a signal gives -1, which cannot be mistaken for the exit code 1
    // that the tests expect of a refusal.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a checker is started on it.
    std::ofstream(path, std::ios::binary) << text;
}

class ReplayCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the lowest path among the .dat files, so the choice does not depend on the order
        // in which the folder is listed.
        for (const auto& e : fs::directory_iterator(KARVELLE_GOLDEN_DIR))
            if (e.path().extension() == ".dat" && (golden.empty() || e.path() < golden))
                golden = e.path();
        ASSERT_FALSE(golden.empty()) << "no golden replay in " << KARVELLE_GOLDEN_DIR;
        dir = fs::temp_directory_path() / ("karvelle-replay-check-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path golden;
    fs::path dir;
};

TEST_F(ReplayCheckTest, FilesThatCannotBePlayedAreRefusedByName) {
    const std::string bytes = readText(golden);
    const struct {
        const char* name;
        // The number of leading bytes to keep. The value npos stands for no file at all, unlike 0,
        // which leaves an empty file.
        size_t keep;
        const char* says;
    } cases[] = {
        {"missing", std::string::npos, "cannot be opened"},
        {"empty", 0, "damaged"},
        {"header cut", 5, "damaged"},
        {"cut in half", bytes.size() / 2, "damaged"},
        {"last byte cut", bytes.size() - 1, "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "cut.dat";
        // All cases share one path, so the previous file must go, or the missing case could find
        // one.
        fs::remove(file);
        if (c.keep != std::string::npos) writeText(file, bytes.substr(0, c.keep));
        const Result r = check(file.string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(file.string() + ": " + c.says), std::string::npos) << r.output;
    }
}

// The golden's trace with one line's hash and its first enemy-shot class's second field digit
// changed: that step, that class and that field are named.
TEST_F(ReplayCheckTest, AMismatchNamesTheStepObjectAndField) {
    const fs::path trace = fs::path(golden).replace_extension(".trace");
    std::istringstream in(readText(trace));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The line count serves as "not found yet"; the loop stops at the first match, and the
    // assertion below fails if there was none.
    size_t changed = lines.size();
    size_t at = 0;
    // The search starts a third of the way in, so that the mismatch lies well after the first
    // step: with 300 lines, at index 100.
    for (size_t i = lines.size() / 3; i < lines.size() && changed == lines.size(); ++i)
        if ((at = lines[i].find(" shot/")) != std::string::npos) changed = i;
    ASSERT_LT(changed, lines.size()) << "no enemy shots in " << trace;
    // A reference into the vector, so the edits below are part of the text joined from all lines
    // afterwards.
    std::string& line = lines[changed];
    const size_t hash = line.find(" hash ") + 6;
    // The replacement depends on the digit already there, so the line always changes.
    line[hash] = line[hash] == '0' ? '1' : '0';
    // From the shot entry this goes to its colon, then to the next slash, and picks the second
    // character after that.
    const size_t digits = line.find('/', line.find(':', at)) + 2;
    line[digits] = line[digits] == 'A' ? 'B' : 'A';
    // The label runs from after the leading space up to the star: " shot/abc*2:" gives "shot/abc".
    const std::string label = line.substr(at + 1, line.find('*', at) - at - 1);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    writeText(dir / "changed.trace", text);

    const Result r = check(golden.string() + " --golden " + (dir / "changed.trace").string());
    EXPECT_EQ(r.status, 1) << r.output;
    // The step number is the text between " step " and the next space; the checker must name this
    // step as the first that differs.
    const std::string step = line.substr(line.find(" step ") + 6);
    EXPECT_NE(r.output.find("changed: first differing step " + step.substr(0, step.find(' '))),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("object " + label), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(", field x"), std::string::npos) << r.output;

    // The untouched trace passes, so the failure above comes from the edited line alone.
    EXPECT_EQ(check(golden.string() + " --golden " + trace.string()).status, 0);
}

} // namespace
