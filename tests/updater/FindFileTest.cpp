// The find-file iterator over a real folder: what it lists for a pattern, with which attributes,
// and what it reports when the listing fails.
#include "updater/FindFile.h"

#include <gtest/gtest.h>

#include <platform_test.h>
#include <wcharconv.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "framework/core/ErrorRecorder.h"

namespace {

namespace fs = std::filesystem;
using Qorvane::FindFile;

// Builds a small folder for each test and runs the iterator over it through list, which turns one
// whole listing into a map from name to attributes. The tests compare that map with the files
// SetUp made. An ErrorRecorder that is alive during the listing shows whether an error was
// reported, and a file call hook makes chosen calls fail.
class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("findfile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "d.dat");
        // x.txt and a.datx are the near misses: "*.dat" must list neither of them.
        for (const char* name : {"a.dat", "B.DAT", "x.txt", "a.datx"})
            std::ofstream(dir / name) << name;
        // The link leads to a regular file, so attributes taken from its target would show up as a
        // wrong value in the map.
        fs::create_symlink("a.dat", dir / "link.dat");
    }
    void TearDown() override {
        PlatformTest::SetFileCallHook(nullptr);
        fs::remove_all(dir);
    }

    // Name → attributes of every entry listed for the pattern.
    std::map<std::string, DWORD> list(const std::string& pattern) {
        std::map<std::string, DWORD> seen;
        FindFile find;
        std::wstring wide = WideText::FromUtf8((dir / pattern).string());
        // A failed Open and the end of the listing both show as IsValid being false, so a pattern
        // without matches gives an empty map.
        for (find.Open(wide.c_str()); find.IsValid(); find.Next())
            seen[WideText::ToUtf8(find.GetFileName())] = find.Entry().dwFileAttributes;
        return seen;
    }

    fs::path dir;
};

TEST_F(FindFileTest, ListsMatchesInEitherCaseWithTheirOwnAttributes) {
    ErrorRecorder errors;
    std::map<std::string, DWORD> want = {{"a.dat", FILE_ATTRIBUTE_NORMAL},
                                         {"B.DAT", FILE_ATTRIBUTE_NORMAL},
                                         {"d.dat", FILE_ATTRIBUTE_DIRECTORY},
                                         {"link.dat", FILE_ATTRIBUTE_REPARSE_POINT}};
    EXPECT_EQ(list("*.dat"), want);
    // a.dat, B.DAT and d.dat fit; link.dat has four characters where the pattern allows one.
    EXPECT_EQ(list("?.DaT").size(), 3u);
    EXPECT_EQ(list("*").size(), 6u) << "'.' and '..' are skipped";
    EXPECT_TRUE(errors.Reports().empty());
}

TEST_F(FindFileTest, NoMatchOrNoFolderGivesNothingAndNoReport) {
    ErrorRecorder errors;
    EXPECT_TRUE(list("*.wav").empty());
    EXPECT_TRUE(list("missing/*.dat").empty());
    EXPECT_TRUE(errors.Reports().empty());
}

TEST_F(FindFileTest, AFailingListingOrCloseIsReported) {
    for (const char* api : {"FindNextFileW", "FindClose"}) {
        // A new recorder for each pass, so the count below covers one failing call alone.
        ErrorRecorder errors;
        std::string failing = api;
        PlatformTest::SetFileCallHook([failing](const char* call, const std::string&) {
            // The calls not under test get ERROR_SUCCESS and go ahead.
            return failing == call ? DWORD(ERROR_READ_FAULT) : DWORD(ERROR_SUCCESS);
        });
        list("*.dat");
        PlatformTest::SetFileCallHook(nullptr);
        ASSERT_EQ(errors.Reports().size(), 1u) << api;
        // 30 is ERROR_READ_FAULT, so the report must carry the code the hook gave.
        EXPECT_NE(errors.Reports()[0].find(L"(30)"), std::wstring::npos) << api;
    }
}

} // namespace
