// Other processes over /proc: the process snapshot, process handles on pidfds and the one module
// each process shows, its executable.
#include <psapi.h>
#include <tlhelp32.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "errors.h"
#include "module.h"
#include "waitable.h"
#include "wcharconv.h"

namespace kernel {
namespace {

// The list is filled once, when the snapshot is made. `next` is the index of the entry to return
// next, so a handle carries a single walk position.
struct Snapshot : Object {
    struct Entry {
        DWORD pid;
        std::wstring exeFile;
    };
    std::vector<Entry> entries;
    size_t next = 0;
};

std::string exeLink(int pid) {
    return "/proc/" + std::to_string(pid) + "/exe";
}

// A numeric /proc entry; 0 for anything else.
int pidOf(const char* name) {
    // Drops the signs, blanks and leading zeros that strtol would accept. "self" stops here; "12a"
    // fails below because `end` is left on the 'a'.
    if (*name < '1' || *name > '9') return 0;
    char* end = nullptr;
    long pid = std::strtol(name, &end, 10);
    return *end == '\0' && pid > 0 && pid <= INT32_MAX ? int(pid) : 0;
}

// The executable's file name; the short command name when the link cannot be read (another
// user's process, a kernel thread).
std::wstring exeFileOf(int pid) {
    std::string path;
    // In a target without a slash, npos + 1 wraps to 0 and the whole text is kept.
    if (ReadLink(exeLink(pid), path)) return WideText::FromUtf8(path.substr(path.rfind('/') + 1));
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    // If the process has ended since it was listed, this reads nothing and the name is empty.
    std::getline(comm, name);
    return WideText::FromUtf8(name);
}

BOOL fillEntry(HANDLE handle, LPPROCESSENTRY32W entry, bool first, const char* api) {
    auto snapshot = LookupAs<Snapshot>(handle);
    if (!snapshot) return Fail(api, "lookup", ERROR_INVALID_HANDLE, FALSE);
    if (!entry || entry->dwSize != sizeof(PROCESSENTRY32W))
        return Fail(api, "arguments", ERROR_BAD_LENGTH, FALSE);
    // Rewinds before the end test, so a finished snapshot can be walked again.
    if (first) snapshot->next = 0;
    if (snapshot->next >= snapshot->entries.size())
        return Fail(api, "next", ERROR_NO_MORE_FILES, FALSE);
    const Snapshot::Entry& e = snapshot->entries[snapshot->next++];
    *entry = PROCESSENTRY32W{};
    // The reset above cleared the size, which the next call checks again in the same structure.
    entry->dwSize = sizeof(PROCESSENTRY32W);
    entry->th32ProcessID = e.pid;
    // At most MAX_PATH - 1 characters go into the zeroed array, so the name stays terminated.
    size_t n = std::min(e.exeFile.size(), size_t(MAX_PATH - 1));
    std::wmemcpy(entry->szExeFile, e.exeFile.data(), n);
    return TRUE;
}

// The executable of a process that is still running; false (error set) once it has ended.
bool liveExePath(HANDLE handle, std::string& path, const char* api) {
    auto process = LookupAs<Process>(handle);
    if (!process) return Fail(api, "lookup", ERROR_INVALID_HANDLE, false);
    // Read before testing the pidfd, so a reused pid cannot lend its link.
    bool read = ReadLink(exeLink(process->pid), path);
    // Saved at once, because the poll in signaled() can overwrite errno.
    int err = errno;
    if (process->signaled() || (!read && err == ENOENT))
        return Fail(api, "readlink", ERROR_PARTIAL_COPY, false);
    if (!read) return FailErrno(api, "readlink", err, false);
    return true;
}

// 100 ns units from 1601 to 1970.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;

// Seconds from 1970 to the boot, from /proc/stat.
bool bootTime(uint64_t& seconds) {
    std::ifstream stat("/proc/stat");
    for (std::string key; stat >> key;) {
        // Takes the number after the word "btime"; false if it does not parse or the word is not
        // there.
        if (key == "btime") return bool(stat >> seconds);
        stat.ignore(SIZE_MAX, '\n');
    }
    return false;
}

// The start of a process in clock ticks after the boot: field 22 of /proc/<pid>/stat, counted
// after the command name, which may hold blanks and parentheses.
bool startTicks(int pid, uint64_t& ticks) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // The last parenthesis closes the name whatever it holds: "7 (a) b) S 1" is cut after "b)",
    // leaving field 3, "S", as the first word.
    size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // `i` is the number of the field about to be read. The loop discards fields 3 to 21 and leaves
    // 22 next; on a short line the final read fails and the result is false.
    for (int i = 3; i < 22 && fields >> field;)
        ++i;
    return bool(fields >> ticks);
}

} // namespace

Process::~Process() {
    // Runs when the last reference goes, so a wait or call still using the process keeps its pidfd
    // open after the handle is closed.
    if (pidfd >= 0) ::close(pidfd);
}

bool Process::signaled() const {
    // A pidfd turns readable when its process ends. The zero time-out makes this a look that does
    // not block, and a failed poll counts as still running.
    pollfd p{pidfd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

} // namespace kernel

BOOL WINAPI GetProcessTimes(HANDLE handle, LPFILETIME creation, LPFILETIME exit,
                            LPFILETIME kernelTime, LPFILETIME userTime) {
    // Cleared before the lookup, so a failed call leaves zeros. On success only `creation` is
    // filled in.
    for (LPFILETIME t : {creation, exit, kernelTime, userTime})
        if (t) *t = FILETIME{};
    auto process = kernel::LookupAs<kernel::Process>(handle);
    if (!process) return kernel::Fail("GetProcessTimes", "lookup", ERROR_INVALID_HANDLE, FALSE);
    uint64_t boot = 0, ticks = 0;
    bool read = kernel::bootTime(boot) && kernel::startTicks(process->pid, ticks);
    // Read before testing the pidfd, so a reused pid cannot lend its start.
    if (process->signaled() || !read)
        return kernel::Fail("GetProcessTimes", "stat", ERROR_PARTIAL_COPY, FALSE);
    uint64_t perSecond = uint64_t(::sysconf(_SC_CLK_TCK));
    // Whole seconds and the remainder are converted apart, which keeps the fraction and the
    // products small. At 100 ticks a second, 12345 ticks give 123 * 10000000 + 45 * 10000000 / 100
    // = 1234500000 units, or 123.45 s.
    uint64_t time = kernel::kUnixEpochFileTime + boot * 10000000ull +
                    ticks / perSecond * 10000000ull + ticks % perSecond * 10000000ull / perSecond;
    if (creation) *creation = FILETIME{DWORD(time), DWORD(time >> 32)};
    return TRUE;
}

DWORD WINAPI GetCurrentProcessId(void) {
    return DWORD(::getpid());
}

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    // Other flags are ignored as long as the process flag is among them.
    if (!(flags & TH32CS_SNAPPROCESS))
        return kernel::Fail("CreateToolhelp32Snapshot", "flags", ERROR_NOT_SUPPORTED,
                            INVALID_HANDLE_VALUE);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return kernel::FailErrno("CreateToolhelp32Snapshot", "opendir", errno,
                                 INVALID_HANDLE_VALUE);
    auto snapshot = std::make_shared<kernel::Snapshot>();
    while (dirent* d = ::readdir(proc)) {
        int pid = kernel::pidOf(d->d_name);
        if (pid) snapshot->entries.push_back({DWORD(pid), kernel::exeFileOf(pid)});
    }
    ::closedir(proc);
    return kernel::Insert(std::move(snapshot));
}

BOOL WINAPI Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return kernel::fillEntry(snapshot, entry, true, "Process32FirstW");
}

BOOL WINAPI Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    return kernel::fillEntry(snapshot, entry, false, "Process32NextW");
}

HANDLE WINAPI OpenProcess(DWORD access, BOOL, DWORD processId) {
    // The upper bound keeps the conversion to int from turning negative.
    if (processId == 0 || processId > DWORD(INT32_MAX))
        return kernel::Fail("OpenProcess", "arguments", ERROR_INVALID_PARAMETER, nullptr);
    int pid = int(processId);
    // The descriptor stays bound to this very process, so signaled() shows its end even if the
    // number is given to another one later.
    int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        int err = errno;
        return kernel::Fail(
            "OpenProcess", "pidfd_open",
            err == ESRCH ? DWORD(ERROR_INVALID_PARAMETER) : kernel::ErrorFromErrno(err), nullptr);
    }
    auto process = std::make_shared<kernel::Process>();
    process->pid = pid;
    // The object owns the descriptor from here on, so the refusal below closes it through the
    // destructor.
    process->pidfd = fd;
    // Another user's process cannot be looked into, as on Windows.
    std::string path;
    // Asked only for rights that read the process. A link that fails for another reason still
    // yields a handle; liveExePath reports it when the path is needed.
    if ((access & (PROCESS_QUERY_INFORMATION | PROCESS_VM_READ)) &&
        !kernel::ReadLink(kernel::exeLink(pid), path) && (errno == EACCES || errno == EPERM))
        return kernel::Fail("OpenProcess", "readlink", ERROR_ACCESS_DENIED, nullptr);
    return kernel::Insert(std::move(process));
}

BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD bytesNeeded) {
    std::string path;
    // The path itself is not used; the call checks that the process still runs and that its link
    // can be read.
    if (!kernel::liveExePath(process, path, "EnumProcessModules")) return FALSE;
    if (modules && bytes >= sizeof(HMODULE)) modules[0] = kernel::ProgramModule();
    // Set even when the buffer is too small, so a first call with 0 bytes succeeds and tells the
    // size.
    if (bytesNeeded) *bytesNeeded = sizeof(HMODULE);
    return TRUE;
}

DWORD WINAPI GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size) {
    if (module && module != kernel::ProgramModule())
        return kernel::Fail("GetModuleFileNameExW", "lookup", ERROR_MOD_NOT_FOUND, 0);
    std::string path;
    // The error is already set, and 0 is this call's failure value.
    if (!kernel::liveExePath(process, path, "GetModuleFileNameExW")) return 0;
    return kernel::CopyModulePath(path, fileName, size, "GetModuleFileNameExW");
}
