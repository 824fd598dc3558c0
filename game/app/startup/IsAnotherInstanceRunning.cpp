#include "game/app/startup/IsAnotherInstanceRunning.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <windows.h>

#include <compare>
#include <cstdint>
#include <cwchar>
#include <string>

namespace Qor {

namespace {

// Room for the longest path Linux hands out.
constexpr DWORD kPathChars = 4096;
constexpr DWORD kWaitForOtherMs = 5000;

// The executable's full path; empty when it cannot be read whole.
std::wstring pathOf(HANDLE process) {
    std::wstring path(kPathChars, L'\0');
    DWORD n = 0;
    if (!process) {
        n = GetModuleFileNameW(nullptr, path.data(), kPathChars);
    } else {
        HMODULE module = nullptr;
        DWORD needed = 0;
        if (!EnumProcessModules(process, &module, sizeof(module), &needed)) return {};
        n = GetModuleFileNameExW(process, module, path.data(), kPathChars);
    }
    if (n == 0 || n >= kPathChars) return {};
    path.resize(n);
    return path;
}

// When a process started, with its id as the tie-break of two starts in one clock tick.
struct StartOrder {
    uint64_t time = 0;
    DWORD id = 0;
    auto operator<=>(const StartOrder&) const = default;
};

// False once the process has ended.
bool startOf(HANDLE process, DWORD id, StartOrder& order) {
    FILETIME created, unused;
    if (!GetProcessTimes(process, &created, &unused, &unused, &unused)) return false;
    order = {uint64_t(created.dwHighDateTime) << 32 | created.dwLowDateTime, id};
    return true;
}

std::wstring fileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

bool IsAnotherInstanceRunning() {
    const std::wstring path = pathOf(nullptr);
    if (path.empty()) return false;
    // Executables carry no extension here: the whole file name is the process name.
    const std::wstring name = fileNameOf(path);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;

    const DWORD ownId = GetCurrentProcessId();
    // Only copies that started first count: of two that see each other, the later one gives way.
    StartOrder own;
    HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ownId);
    bool ordered = self && startOf(self, ownId, own);
    if (self) CloseHandle(self);
    int others = 0;
    HANDLE other = nullptr;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ownId || lstrcmpiW(entry.szExeFile, name.c_str()) != 0) continue;
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
                                     FALSE, entry.th32ProcessID);
        if (!process) continue;
        // Paths are case-sensitive here: another spelling is another installation.
        StartOrder start;
        if (pathOf(process) != path ||
            (ordered && startOf(process, entry.th32ProcessID, start) && own < start)) {
            CloseHandle(process);
            continue;
        }
        ++others;
        if (!other)
            other = process;
        else
            CloseHandle(process);
    }
    CloseHandle(snapshot);

    if (others == 0) return false;
    bool refuse = true;
    // A copy still shutting down is given time to go.
    if (others == 1) refuse = WaitForSingleObject(other, kWaitForOtherMs) != WAIT_OBJECT_0;
    CloseHandle(other);
    return refuse;
}

} // namespace Qor
