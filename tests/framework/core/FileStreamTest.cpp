/*
 * Checks the input and output streams against real files in a directory made for each test. The
 * fixture sends error reports to a vector while a test runs and afterwards restores the callback
 * and deletes the directory. Files that a test writes are closed by the end of a scope or
 * statement before they are opened for reading.
 */
#include "framework/core/ErrorCallback.h"
#include "framework/core/FileInStream.h"
#include "framework/core/FileOutStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wcharconv.h"

namespace {

namespace fs = std::filesystem;

// Global because the callback is a plain function; SetUp empties it so that a test sees only its
// own reports.
std::vector<std::wstring> reports;
void recordError(const wchar_t* text) {
    reports.emplace_back(text);
}

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and different tests out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("vesk-stream-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        reports.clear();
        saved = Vesk::ErrorCallback;
        Vesk::ErrorCallback = recordError;
    }
    void TearDown() override {
        Vesk::ErrorCallback = saved;
        fs::remove_all(dir);
    }
    std::wstring path(const char* name) { return WideText::FromUtf8((dir / name).string()); }
    // The temporary stream closes at the end of the statement, so all n bytes are in the file when
    // the caller opens it.
    void writeBytes(const char* name, size_t n) {
        std::ofstream(dir / name, std::ios::binary) << std::string(n, 'x');
    }

    fs::path dir;
    Vesk::ErrorCallbackFunction saved;
};

TEST_F(FileStreamTest, MissingFileLeavesTheStreamClosedUnreported) {
    Vesk::FileInStream in(path("missing").c_str());
    EXPECT_FALSE(in.IsOpen());
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileStreamTest, ReadsAreCutAtTheEndOfTheFile) {
    writeBytes("f", 100);
    Vesk::FileInStream in(path("f").c_str());
    ASSERT_TRUE(in.IsOpen());
    char buf[100];
    ASSERT_TRUE(in.Seek(90, Vesk::kSeekBegin));
    // Ten bytes remain after offset 90, so a request for 100 gives 10, and the next one, at the
    // end, gives 0 without a report.
    EXPECT_EQ(in.Read(buf, 100), 10u);
    EXPECT_EQ(in.Tell(), 100u);
    EXPECT_EQ(in.Read(buf, 100), 0u);
    EXPECT_TRUE(reports.empty());
}

// The seek starts at from. The field to is compared only when ok is true, as a refused seek must
// leave the position at from.
struct SeekCase {
    const char* name;
    uint32_t from;
    int32_t offset;
    int origin;
    bool ok;
    uint32_t to;
};

TEST_F(FileStreamTest, SeeksStayWithinZeroToSize) {
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. With 100
    // bytes, -100 from the end lands on 0 and is accepted, -101 is refused. The sum 98 + INT32_MAX
    // does not fit in int32_t and must be refused like any other target past the end.
    const SeekCase cases[] = {
        {"end", 0, 0, 2, true, 100},
        {"past end", 0, 1, 2, false, 0},
        {"before start from end", 0, -101, 2, false, 0},
        {"start from end", 50, -100, 2, true, 0},
        {"below zero from current", 0, -1, 1, false, 0},
        {"past end from current", 98, 5, 1, false, 98},
        {"to end from current", 98, 2, 1, true, 100},
        {"negative from begin", 10, -1, 0, false, 10},
        {"size from begin", 10, 100, 0, true, 100},
        {"huge from current", 98, INT32_MAX, 1, false, 98},
        {"most negative from end", 0, INT32_MIN, 2, false, 0},
        {"unknown origin", 10, 0, 3, false, 10},
    };
    writeBytes("f", 100);
    for (const SeekCase& c : cases) {
        Vesk::FileInStream in(path("f").c_str());
        ASSERT_TRUE(in.Seek(int32_t(c.from), 0)) << c.name;
        EXPECT_EQ(in.Seek(c.offset, c.origin), c.ok) << c.name;
        EXPECT_EQ(in.Tell(), c.ok ? c.to : c.from) << c.name;
        char byte;
        // Checks the file's real pointer and not just the number Tell() gives. No case ends at 99,
        // so the result is the same whichever argument is evaluated first.
        EXPECT_EQ(in.Read(&byte, 1), in.Tell() < 100 ? 1u : 0u) << c.name << ": file pointer";
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileStreamTest, OutputSeeksOnlyWithinWhatWasWritten) {
    {
        Vesk::FileOutStream out(path("o").c_str());
        ASSERT_TRUE(out.IsOpen());
        // Nothing is written yet, so even offset 1 lies past the end.
        EXPECT_FALSE(out.Seek(1, 0));
        out.Write("0123456789", 10);
        ASSERT_TRUE(out.Seek(4, 0));
        // Overwrites the digits 4 and 5: the position becomes 6 while the size stays 10.
        out.Write("ab", 2);
        EXPECT_EQ(out.GetSize(), 10u);
        EXPECT_EQ(out.Tell(), 6u);
    }
    Vesk::FileInStream in(path("o").c_str());
    // Zeroed and longer than the file, so the bytes read end in a terminator for the string
    // comparison.
    char buf[16] = {};
    EXPECT_EQ(in.Read(buf, sizeof buf), 10u);
    EXPECT_STREQ(buf, "0123ab6789");
}

TEST_F(FileStreamTest, CloseIsIdempotentAndResetsThePosition) {
    writeBytes("f", 10);
    Vesk::FileInStream in(path("f").c_str());
    char buf[4];
    in.Read(buf, 4);
    in.Close();
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.Tell(), 0u);
    in.Close();
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileStreamTest, ReadingAClosedStreamIsReported) {
    Vesk::FileInStream in(path("missing").c_str());
    char buf[4];
    // Opening a missing file reports nothing, so the report checked below comes from this read.
    EXPECT_EQ(in.Read(buf, 4), 0u);
    EXPECT_FALSE(reports.empty());
}

TEST_F(FileStreamTest, JapaneseNamesRoundTripThroughTheFilesystem) {
    // The stream gets a wide name with a backslash, the filesystem library the UTF-8 parts; both
    // must reach the same file.
    std::wstring name = path("シナリオ") + L"\\02：Stage1.txt";
    fs::create_directories(dir / u8"シナリオ");
    {
        Vesk::FileOutStream out(name.c_str());
        ASSERT_TRUE(out.IsOpen());
        out.Write("hi", 2);
    }
    EXPECT_TRUE(fs::exists(dir / u8"シナリオ" / u8"02：Stage1.txt"));
    Vesk::FileInStream in(name.c_str());
    EXPECT_EQ(in.GetSize(), 2u);
}

} // namespace
