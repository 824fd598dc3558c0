/*
 * Moves, deletes, creates and flushes files through Win32 calls and compares the outcome on disk.
 * Each test works in a folder that SetUp empties and TearDown removes. Files are prepared and read
 * back with the standard library, so the calls under test do not vouch for themselves. Error codes
 * are read right after the failing call, before another can change them.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "wcharconv.h"

namespace {

namespace fs = std::filesystem;

class FileManageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart.
        dir = fs::temp_directory_path() / ("karvelle-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::wstring path(const char* name) { return WideText::FromUtf8((dir / name).string()); }
    // The stream is a temporary, so the file is written and closed before the next statement uses
    // it.
    void file(const char* name, const char* text) { std::ofstream(dir / name) << text; }
    // A missing file reads as an empty string.
    std::string text(const char* name) {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(FileManageTest, MoveReplacesOnlyWhenAsked) {
    file("a", "new");
    file("b", "old");
    // Without the replace flag an existing target is an error and keeps its text.
    EXPECT_FALSE(MoveFileExW(path("a").c_str(), path("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(text("b"), "old");
    EXPECT_TRUE(MoveFileExW(path("a").c_str(), path("b").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(text("b"), "new");
    EXPECT_FALSE(fs::exists(dir / "a"));

    // A folder is never replaced by a file, empty or not.
    file("a", "x");
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(MoveFileExW(path("a").c_str(), path("folder").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    EXPECT_FALSE(MoveFileExW(path("none").c_str(), path("c").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileManageTest, DeleteAttributesAndFolders) {
    file("f", "x");
    EXPECT_EQ(GetFileAttributesW(path("f").c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    // A non-ASCII name tests the conversion both ways: the folder made from the wide name must be
    // found under the UTF-8 one.
    EXPECT_TRUE(CreateDirectoryW(path("シナリオ").c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(dir / "シナリオ"));
    EXPECT_EQ(GetFileAttributesW(path("シナリオ").c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(CreateDirectoryW(path("シナリオ").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Only the last part of a path is created, so the absent "no" is an error of its own kind.
    EXPECT_FALSE(CreateDirectoryW(path("no/deeper").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    // Even an empty folder is refused here.
    EXPECT_FALSE(DeleteFileW(path("シナリオ").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileW(path("f").c_str()));
    EXPECT_EQ(GetFileAttributesW(path("f").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(path("f").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileManageTest, FlushNeedsAnOpenFile) {
    HANDLE h = CreateFileW(path("f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // The handle's value is unchanged but it is closed, so the call must recognise it as no longer
    // open.
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

} // namespace
