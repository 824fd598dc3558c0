// Files over POSIX descriptors held in the handle table.
#include "file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "errors.h"
#include "layer_files.h"
#include "platform_test.h"
#include "wcharconv.h"

namespace kernel {

// Runs when the last reference goes. CloseHandle sets fd to -1 before it closes, so the descriptor
// is not closed a second time here.
File::~File() {
    if (fd >= 0) ::close(fd);
}

namespace {

// Lets file calls skip the mutex while no hook is installed.
std::atomic<bool> hookSet{false};

std::mutex& hookMutex() {
    // Allocated once and never freed, so file calls made during static destruction still find a
    // live mutex.
    static auto* m = new std::mutex();
    return *m;
}

PlatformTest::FileCallHook& hook() {
    static auto* h = new PlatformTest::FileCallHook();
    return *h;
}

} // namespace

std::shared_ptr<File> LookupFile(HANDLE handle, const char* api) {
    auto file = LookupAs<File>(handle);
    if (!file) Fail(api, "lookup", ERROR_INVALID_HANDLE);
    // A null result can therefore also mean that the hook refused the call, with the hook's code
    // as last error. Callers just return their failure value.
    if (file && FileCallRefused(api, file->path)) return nullptr;
    return file;
}

bool FileCallRefused(const char* api, const std::string& path) {
    if (!hookSet.load(std::memory_order_acquire)) return false;
    PlatformTest::FileCallHook h;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        // The hook is copied under the lock and run outside it. Run inside, a hook that called
        // SetFileCallHook would lock the same mutex twice.
        h = hook();
    }
    DWORD code = h ? h(api, path) : DWORD(ERROR_SUCCESS);
    if (code == ERROR_SUCCESS) return false;
    Fail(api, "test hook", code);
    return true;
}

} // namespace kernel

void PlatformTest::SetFileCallHook(FileCallHook h) {
    std::lock_guard<std::mutex> lock(kernel::hookMutex());
    // h must be tested before the move below, which leaves its state unspecified. An empty hook
    // switches the check off again.
    kernel::hookSet.store(bool(h), std::memory_order_release);
    kernel::hook() = std::move(h);
}

namespace {

// Turns Win32 access and disposition into open flags. GENERIC_WRITE with CREATE_NEW becomes
// O_WRONLY, O_CREAT and O_EXCL, which fails if the name exists. Without either access bit the file
// opens read-only. An unsupported disposition gives -1, which openFile reports as
// ERROR_INVALID_PARAMETER.
int openFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
        return flags | O_CREAT;
    case OPEN_EXISTING:
        return flags;
    default:
        return -1;
    }
}

HANDLE openFile(const char* api, LPCWSTR name, int flags, mode_t mode) {
    if (!name || flags < 0)
        return kernel::Fail(api, "arguments", ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    std::string path = WideText::ToNativePath(name);
    if (kernel::FileCallRefused(api, path)) return INVALID_HANDLE_VALUE;
    int fd = ::open(path.c_str(), flags, mode);
    if (fd < 0) return kernel::FailErrno(api, "open", errno, INVALID_HANDLE_VALUE);
    struct stat st;
    // POSIX opens a folder for reading without complaint, so it has to be turned away here, after
    // the open.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return kernel::Fail(api, "open", ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    }
    auto file = std::make_shared<kernel::File>();
    file->fd = fd;
    file->path = std::move(path);
    return kernel::Insert(std::move(file));
}

} // namespace

HANDLE WINAPI CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD disposition, DWORD, HANDLE) {
    // Share mode, security attributes, file flags and template are ignored. The process umask
    // still narrows the 0666.
    return openFile("CreateFileW", name, openFlags(access, disposition), 0666);
}

HANDLE WINAPI LayerCreateNewExecutableW(LPCWSTR name) {
    // Differs from CreateFileW in asking for execute permission, again subject to the umask, and
    // in never opening an existing file.
    return openFile("LayerCreateNewExecutableW", name, openFlags(GENERIC_WRITE, CREATE_NEW), 0777);
}

HANDLE WINAPI LayerLockFolderW(LPCWSTR folder) {
    if (!folder)
        return kernel::Fail("LayerLockFolderW", "arguments", ERROR_INVALID_PARAMETER,
                            INVALID_HANDLE_VALUE);
    std::string path = WideText::ToNativePath(folder);
    if (kernel::FileCallRefused("LayerLockFolderW", path)) return INVALID_HANDLE_VALUE;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return kernel::FailErrno("LayerLockFolderW", "open", errno, INVALID_HANDLE_VALUE);
    int locked;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting; only an interrupting
    // signal leads to another try. The lock belongs to the open descriptor, so closing the
    // returned handle releases it.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another holder has the folder. ErrorFromErrno has no entry for it and
        // would give ERROR_READ_FAULT.
        DWORD code =
            err == EWOULDBLOCK ? DWORD(ERROR_SHARING_VIOLATION) : kernel::ErrorFromErrno(err);
        return kernel::Fail("LayerLockFolderW", "flock", code, INVALID_HANDLE_VALUE);
    }
    auto file = std::make_shared<kernel::File>();
    file->fd = fd;
    file->path = std::move(path);
    return kernel::Insert(std::move(file));
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
    if (read) *read = 0;
    auto file = kernel::LookupFile(handle, "ReadFile");
    if (!file) return FALSE;
    DWORD done = 0;
    // read may deliver less than asked, so it is repeated until count is reached or the file ends.
    // With 100 bytes wanted and 30 left, the first pass gets 30, the next gets 0, and the call
    // succeeds with 30. At the end of the file it succeeds with 0.
    while (done < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (read) *read = done;
            return kernel::FailErrno("ReadFile", "read", errno, FALSE);
        }
        if (n == 0) break;
        done += DWORD(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    auto file = kernel::LookupFile(handle, "WriteFile");
    if (!file) return FALSE;
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes no bytes counts as EIO; trying again could loop forever.
        if (n <= 0) {
            if (written) *written = done;
            return kernel::FailErrno("WriteFile", "write", n < 0 ? errno : EIO, FALSE);
        }
        done += DWORD(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    auto file = kernel::LookupFile(handle, "SetFilePointer");
    if (!file) return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one 64-bit offset: high 1 and low 0 give 4294967296.
    // The cast to uint32_t keeps a negative low half from filling the high one with sign bits.
    // Without a high part, distance is sign-extended, so -10 moves back ten bytes.
    int64_t offset =
        distanceHigh ? (int64_t(*distanceHigh) << 32) | uint32_t(distance) : int64_t(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(file->fd, offset, whence);
    if (pos < 0) {
        int err = errno;
        if (err == EINVAL)
            return kernel::Fail("SetFilePointer", "lseek", ERROR_NEGATIVE_SEEK,
                                INVALID_SET_FILE_POINTER);
        return kernel::FailErrno("SetFilePointer", "lseek", err, INVALID_SET_FILE_POINTER);
    }
    if (distanceHigh) *distanceHigh = LONG(uint64_t(pos) >> 32);
    // A valid position can have the low half 0xFFFFFFFF, the same value as
    // INVALID_SET_FILE_POINTER. The cleared last error is how a caller tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    return DWORD(pos);
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    auto file = kernel::LookupFile(handle, "GetFileSize");
    if (!file) return INVALID_FILE_SIZE;
    struct stat st;
    if (::fstat(file->fd, &st) != 0)
        return kernel::FailErrno("GetFileSize", "fstat", errno, INVALID_FILE_SIZE);
    if (sizeHigh) *sizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    // Cleared for the same reason as in SetFilePointer: a low half of 0xFFFFFFFF equals
    // INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return DWORD(st.st_size);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    // Null for a handle of another kind, which then skips the hook and the close and is only
    // removed from the table.
    auto file = kernel::LookupAs<kernel::File>(handle);
    if (file && kernel::FileCallRefused("CloseHandle", file->path)) return FALSE;
    // The handle leaves the table before the descriptor is closed, so it is gone even when close
    // reports an error. A refusal by the hook, above, leaves it open.
    if (!kernel::Remove(handle))
        return kernel::Fail("CloseHandle", "lookup", ERROR_INVALID_HANDLE, FALSE);
    // Some file systems report a failed write only here.
    if (file && file->fd >= 0 && ::close(std::exchange(file->fd, -1)) != 0)
        return kernel::FailErrno("CloseHandle", "close", errno, FALSE);
    return TRUE;
}
