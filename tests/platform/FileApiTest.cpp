/*
 * Checks the results and error codes of Win32 file calls given bad handles or paths that are no
 * openable file, and the allocation of system message texts.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(FileApiTest, NullAndInvalidHandlesFailWithInvalidHandle) {
    char buf[4];
    // Not zero, so the check shows that a failed ReadFile resets the count.
    DWORD n = 123;
    const HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(uintptr_t(6))};
    for (HANDLE h : bad) {
        // Keeps the error of one handle from satisfying the check for the next.
        SetLastError(0);
        EXPECT_FALSE(ReadFile(h, buf, 4, &n, nullptr));
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(CloseHandle(h));
    }
}

TEST(FileApiTest, DirectoriesAndMissingFilesDoNotOpen) {
    EXPECT_EQ(
        CreateFileW(L"/tmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileW(L"/nonexistent/x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(FileApiTest, SystemTextsAreAllocatedAndFreed) {
    LPWSTR text = nullptr;
    // With the allocate flag the call stores a pointer in `text`, hence the cast; LocalFree must
    // release it.
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(n, 0u);
    EXPECT_NE(std::wstring(text).find(L"cannot find"), std::wstring::npos);
    LocalFree(text);
}

} // namespace
