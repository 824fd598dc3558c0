// Whole-file operations by name: flush, move, link, delete, attributes, folders and the current
// directory (POSIX).
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "file.h"
#include "wcharconv.h"

namespace {

// stat follows links, so a link to a folder counts as one. A path that cannot be examined counts
// as not a folder.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes a finished rename durable; the move has happened either way, so failures are not reported.
void syncParentFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives the current folder.
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int renameNoReplace(const std::string& from, const std::string& to) {
    // The kernel checks the target and renames in one step here. Only EINVAL, the answer of a file
    // system without the flag, leads on to the fallback; other errors go straight to the caller.
    int r = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r == 0 || errno != EINVAL) return r;
    // File systems without the flag.
    struct stat st;
    // lstat does not follow links, so a dangling link at the target also counts as existing.
    // EEXIST is set by hand so that the caller sees the same error as from renameat2.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// Where a file system cannot give a file a second name, the error says so.
DWORD linkError(int err) {
    // These values mean something special for link. EPERM, which ErrorFromErrno would call access
    // denied, here stands for a file system without hard links.
    switch (err) {
    case EPERM:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EMLINK:
        return ERROR_TOO_MANY_LINKS;
    default:
        return kernel::ErrorFromErrno(err);
    }
}

} // namespace

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
    auto file = kernel::LookupFile(handle, "FlushFileBuffers");
    if (!file) return FALSE;
    // WriteFile may leave its data in the system's cache; fsync waits until it has been passed on
    // to the device.
    if (::fsync(file->fd) != 0) return kernel::FailErrno("FlushFileBuffers", "fsync", errno, FALSE);
    return TRUE;
}

BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
    if (!existing || !target)
        return kernel::Fail("MoveFileExW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    std::string from = WideText::ToNativePath(existing), to = WideText::ToNativePath(target);
    // The hook gets both names in one string, such as "a -> b", so a test has to match that form.
    if (kernel::FileCallRefused("MoveFileExW", from + " -> " + to)) return FALSE;
    // A folder is never replaced, as on Windows.
    if ((flags & MOVEFILE_REPLACE_EXISTING) && isDirectory(to))
        return kernel::Fail("MoveFileExW", "rename", ERROR_ACCESS_DENIED, FALSE);
    // rename puts the new file in place of an existing one in a single step, so other processes
    // see either the old file or the new one.
    int r = (flags & MOVEFILE_REPLACE_EXISTING) ? ::rename(from.c_str(), to.c_str())
                                                : renameNoReplace(from, to);
    // No copy is tried between file systems. The case is caught here because ErrorFromErrno has no
    // entry for EXDEV.
    if (r != 0 && errno == EXDEV)
        return kernel::Fail("MoveFileExW", "rename", ERROR_NOT_SAME_DEVICE, FALSE);
    if (r != 0) return kernel::FailErrno("MoveFileExW", "rename", errno, FALSE);
    // This covers the target's folder entry, not the file's contents; a caller who needs those on
    // disk flushes the handle before the move.
    if (flags & MOVEFILE_WRITE_THROUGH) syncParentFolder(to);
    return TRUE;
}

BOOL WINAPI CreateHardLinkW(LPCWSTR newName, LPCWSTR existing, LPSECURITY_ATTRIBUTES) {
    if (!newName || !existing)
        return kernel::Fail("CreateHardLinkW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    // The new name comes first in the Win32 call but second in link, hence the crossed order.
    std::string from = WideText::ToNativePath(existing), to = WideText::ToNativePath(newName);
    if (kernel::FileCallRefused("CreateHardLinkW", from + " -> " + to)) return FALSE;
    if (::link(from.c_str(), to.c_str()) != 0)
        return kernel::Fail("CreateHardLinkW", "link", linkError(errno), FALSE);
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR name) {
    if (!name) return kernel::Fail("DeleteFileW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    std::string path = WideText::ToNativePath(name);
    if (kernel::FileCallRefused("DeleteFileW", path)) return FALSE;
    // Only the name goes away; descriptors already open on the file keep working. A folder is not
    // removed, and its EISDIR becomes ERROR_ACCESS_DENIED.
    if (::unlink(path.c_str()) != 0)
        return kernel::FailErrno("DeleteFileW", "unlink", errno, FALSE);
    return TRUE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
    if (!name) return kernel::Fail("CreateDirectoryW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    std::string path = WideText::ToNativePath(name);
    if (kernel::FileCallRefused("CreateDirectoryW", path)) return FALSE;
    if (::mkdir(path.c_str(), 0777) != 0) {
        int err = errno;
        // For mkdir, ENOENT means that a parent folder is missing, so it is reported as a path
        // rather than a file not found. Only the last folder of the path is created.
        return kernel::Fail(
            "CreateDirectoryW", "mkdir",
            err == ENOENT ? DWORD(ERROR_PATH_NOT_FOUND) : kernel::ErrorFromErrno(err), FALSE);
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR name) {
    if (!name)
        return kernel::Fail("GetFileAttributesW", "arguments", ERROR_INVALID_PARAMETER,
                            INVALID_FILE_ATTRIBUTES);
    std::string path = WideText::ToNativePath(name);
    if (kernel::FileCallRefused("GetFileAttributesW", path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    // Describes the link itself, so a link whose target is gone still has attributes. The
    // isDirectory call below follows the link to add the folder bit.
    if (::lstat(path.c_str(), &st) != 0)
        return kernel::FailErrno("GetFileAttributesW", "lstat", errno, INVALID_FILE_ATTRIBUTES);
    if (S_ISLNK(st.st_mode))
        return FILE_ATTRIBUTE_REPARSE_POINT | (isDirectory(path) ? FILE_ATTRIBUTE_DIRECTORY : 0);
    // Anything that is neither link nor folder is reported as normal, and file permissions do not
    // show up in the result.
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    std::string native(256, '\0');
    // ERANGE means that the path did not fit, so the buffer doubles from 256 to 512, 1024 and so
    // on. Any other error ends the call.
    while (!::getcwd(native.data(), native.size())) {
        if (errno != ERANGE) return kernel::FailErrno("GetCurrentDirectoryW", "getcwd", errno, 0);
        native.resize(native.size() * 2);
    }
    // Converting from c_str stops at the terminator and so drops the unused rest of the buffer.
    std::wstring path = WideText::FromUtf8(native.c_str());
    // The two results count differently. For "/tmp/a", 6 characters long, a size of 6 returns 7,
    // the space needed with its terminator; a size of 7 copies the path and returns 6. A result
    // below size therefore means success.
    if (!buffer || path.size() >= size) return DWORD(path.size() + 1);
    std::wmemcpy(buffer, path.data(), path.size());
    buffer[path.size()] = L'\0';
    return DWORD(path.size());
}
