/*
 * Checks process listing, process handles and name comparison against what Linux itself reports.
 * The path under /proc is the yardstick for the names that the Windows calls return, both for this
 * program and for a spawned child. The child is killed first and reaped later, so that its handle
 * is tested while it runs, as a zombie and after it is gone.
 */
#include <psapi.h>
#include <tlhelp32.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "wcharconv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::wstring exeOf(pid_t pid) {
    // read_symlink throws if the process is gone or its link cannot be read, which fails the test.
    return WideText::FromUtf8(fs::read_symlink("/proc/" + std::to_string(pid) + "/exe").string());
}

TEST(ProcessTest, SnapshotListsThisProgramByFileName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry{};
    // dwSize is still 0 here; the caller has to fill it in before the structure is accepted.
    EXPECT_FALSE(Process32FirstW(snapshot, &entry));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_LENGTH));
    entry.dwSize = sizeof(entry);
    std::wstring self = exeOf(::getpid());
    std::wstring name = self.substr(self.rfind(L'/') + 1);
    int seen = 0, total = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry), ++total)
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            ++seen;
            EXPECT_EQ(std::wstring(entry.szExeFile), name);
        }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_EQ(seen, 1);
    EXPECT_GT(total, 1);
    EXPECT_TRUE(CloseHandle(snapshot));

    wchar_t path[4096];
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, 4096), self.size());
    EXPECT_EQ(std::wstring(path), self);
    // A cut path returns the buffer size, not the length: size 4 holds three characters and the
    // NUL.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, 4), 4u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(path), self.substr(0, 3));
}

TEST(ProcessTest, HandleIsSignalledWhenTheProcessEndsEvenUnreaped) {
    pid_t pid = 0;
    char sleepArg0[] = "sleep", sleepArg1[] = "30";
    char* argv[] = {sleepArg0, sleepArg1, nullptr};
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, DWORD(pid));
    ASSERT_NE(process, nullptr);

    HMODULE module = nullptr;
    DWORD needed = 0;
    EXPECT_TRUE(EnumProcessModules(process, &module, sizeof(module), &needed));
    // The size is in bytes, so this means one module.
    EXPECT_EQ(needed, sizeof(HMODULE));
    wchar_t path[4096];
    DWORD n = GetModuleFileNameExW(process, module, path, 4096);
    EXPECT_EQ(std::wstring(path, n), exeOf(pid));
    EXPECT_EQ(WaitForSingleObject(process, 50), DWORD(WAIT_TIMEOUT));

    ::kill(pid, SIGKILL);
    // Not reaped yet: a zombie has ended.
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    // A zombie can still be waited for, but its modules and path are no longer available.
    EXPECT_FALSE(EnumProcessModules(process, &module, sizeof(module), &needed));
    EXPECT_EQ(GetModuleFileNameExW(process, module, path, 4096), 0u);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(process));

    // Reaping has freed the process id, so it can no longer be opened, though the older handle
    // stayed signalled.
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid)), nullptr);
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
}

TEST(ProcessTest, NamesCompareIgnoringCase) {
    EXPECT_EQ(lstrcmpiW(L"Karvelle", L"KARVELLE"), 0);
    EXPECT_LT(lstrcmpiW(L"Karvell", L"karvelle"), 0);
    // By plain character codes K sorts before k, which would make this negative; ignoring case, f
    // after e decides.
    EXPECT_GT(lstrcmpiW(L"Karvellf", L"karvelle"), 0);
}

} // namespace
