/*
 * Writes a file through a Windows handle while tracking position and size itself, so Tell and
 * GetSize need no system call. Failed writes and closes are reported, not returned.
 */
#include "FileOutStream.h"

#include "ErrorCallback.h"

namespace Vesk {

namespace {

// CreateFileW signals failure with INVALID_HANDLE_VALUE, but IsOpen, Close and the destructor test
// for null.
HANDLE openOrNull(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

} // namespace

FileOutStream::FileOutStream(const wchar_t* path)
    : handle(openOrNull(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr))) {}

FileOutStream::~FileOutStream() {
    if (handle && !CloseHandle(handle)) ReportLastError();
}

void FileOutStream::Write(const void* buffer, uint32_t count) {
    DWORD written = 0;
    if (!WriteFile(handle, buffer, count, &written, nullptr)) ReportLastError();
    // Counts the bytes really written, which may be fewer than asked.
    position += written;
    if (position > size) size = position;
}

bool FileOutStream::Seek(int32_t offset, int origin) {
    uint32_t target;
    if (!SeekTarget(position, size, offset, origin, target)) return false;
    position = target;
    LONG high = 0;
    // With a high word passed, 0xFFFFFFFF can be a valid low word, so the last error decides.
    if (SetFilePointer(handle, LONG(target), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS)
        ReportLastError();
    return true;
}

void FileOutStream::Close() {
    if (!handle) return;
    if (!CloseHandle(handle)) ReportLastError();
    handle = nullptr;
    position = 0;
    size = 0;
}

} // namespace Vesk
