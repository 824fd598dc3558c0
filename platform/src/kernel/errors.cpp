/*
 * Keeps each thread's last error and turns error codes into text. Failing calls elsewhere in the
 * layer translate errno through ErrorFromErrno and report the result; a caller then reads it with
 * GetLastError and can have FormatMessageW build a message from ErrorText. Text allocated by
 * FormatMessageW goes back through LocalFree, so those two must keep using the same allocator.
 */
#include "errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "wcharconv.h"

namespace kernel {
namespace {

// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local DWORD lastError = ERROR_SUCCESS;

} // namespace

// Returns string literals, which the caller must not free. An unlisted code gets a general text
// instead of null, so FormatMessageW can convert the result unchecked.
const char* ErrorText(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS:
        return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION:
        return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND:
        return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
        return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED:
        return "Access is denied.";
    case ERROR_INVALID_HANDLE:
        return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "Not enough memory resources are available.";
    case ERROR_OUTOFMEMORY:
        return "Not enough storage is available to complete this operation.";
    case ERROR_WRITE_FAULT:
        return "The system cannot write to the specified device.";
    case ERROR_READ_FAULT:
        return "The system cannot read from the specified device.";
    case ERROR_SHARING_VIOLATION:
        return "The process cannot access the file because it is being used by another process.";
    case ERROR_HANDLE_EOF:
        return "Reached the end of the file.";
    case ERROR_FILE_EXISTS:
        return "The file exists.";
    case ERROR_INVALID_PARAMETER:
        return "The parameter is incorrect.";
    case ERROR_DISK_FULL:
        return "There is not enough space on the disk.";
    case ERROR_INSUFFICIENT_BUFFER:
        return "The data area passed to a system call is too small.";
    case ERROR_NEGATIVE_SEEK:
        return "An attempt was made to move the file pointer before the "
               "beginning of the file.";
    case ERROR_ALREADY_EXISTS:
        return "Cannot create a file when that file already exists.";
    case ERROR_FILENAME_EXCED_RANGE:
        return "The filename or extension is too long.";
    case ERROR_DIRECTORY:
        return "The directory name is invalid.";
    case ERROR_INVALID_ADDRESS:
        return "Attempt to access invalid address.";
    case ERROR_NOT_SUPPORTED:
        return "The request is not supported.";
    case ERROR_INVALID_THREAD_ID:
        return "The thread identifier is invalid.";
    case ERROR_TIMEOUT:
        return "This operation returned because the timeout period expired.";
    case ERROR_MOD_NOT_FOUND:
        return "The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND:
        return "The specified procedure could not be found.";
    case ERROR_INVALID_WINDOW_HANDLE:
        return "Invalid window handle.";
    case ERROR_CANNOT_FIND_WND_CLASS:
        return "Cannot find window class.";
    case ERROR_CLASS_ALREADY_EXISTS:
        return "Class already exists.";
    case ERROR_BAD_LENGTH:
        return "The program issued a command but the command length is incorrect.";
    case ERROR_PARTIAL_COPY:
        return "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.";
    case ERROR_NO_MORE_FILES:
        return "There are no more files.";
    case ERROR_NOT_SAME_DEVICE:
        return "The system cannot move the file to a different disk drive.";
    case ERROR_TOO_MANY_LINKS:
        return "An attempt was made to create more links on a file than the file system "
               "supports.";
    case ERROR_DEVICE_NOT_CONNECTED:
        return "The device is not connected.";
    case ERROR_RESOURCE_TYPE_NOT_FOUND:
        return "The specified resource type cannot be found in the image file.";
    case ERROR_RESOURCE_NAME_NOT_FOUND:
        return "The specified resource name cannot be found in the image file.";
    default:
        return "Unknown error.";
    }
}

// Several errno values share one code, so the original errno cannot be recovered from the result.
DWORD ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    // ENOENT is also what POSIX reports for a missing parent folder. Callers that can tell the
    // cases apart, such as CreateDirectoryW, choose ERROR_PATH_NOT_FOUND themselves before coming
    // here.
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    // Any errno not listed ends here, EXDEV and EWOULDBLOCK among them. A caller that needs a
    // finer code tests for it first, as MoveFileExW does with EXDEV.
    default:
        return ERROR_READ_FAULT;
    }
}

} // namespace kernel

DWORD WINAPI GetLastError(void) {
    return kernel::lastError;
}

void WINAPI SetLastError(DWORD code) {
    kernel::lastError = code;
}

// Of the flags only FORMAT_MESSAGE_ALLOCATE_BUFFER is looked at; source, language and arguments
// are ignored. The result is the length in characters without the terminator, or 0 on failure.
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                            void*) {
    std::wstring text = WideText::FromUtf8(kernel::ErrorText(messageId));
    // The number is added so that codes sharing the general text can still be told apart. Code 2
    // gives "The system cannot find the file specified. (2)" and a line break.
    text += L" (" + std::to_wstring(messageId) + L")\r\n";
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // In this mode buffer is really the address of a pointer, which receives the new block,
        // and size is not consulted. The block must come from malloc because LocalFree hands it to
        // free.
        auto* out = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
        if (!out) return kernel::Fail("FormatMessageW", "malloc", ERROR_NOT_ENOUGH_MEMORY, 0);
        std::wmemcpy(out, text.c_str(), text.size() + 1);
        *reinterpret_cast<LPWSTR*>(buffer) = out;
        return DWORD(text.size());
    }
    // size counts characters and must leave room for the terminator: a text of 20 needs a size of
    // at least 21. Nothing is copied when it does not fit, so the caller never gets a cut message.
    if (!buffer || size <= text.size())
        return kernel::Fail("FormatMessageW", "copy", ERROR_INSUFFICIENT_BUFFER, 0);
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}

HLOCAL WINAPI LocalFree(HLOCAL mem) {
    // free accepts null, so releasing a null pointer does nothing. The null result is how Win32
    // reports success.
    std::free(mem);
    return nullptr;
}
