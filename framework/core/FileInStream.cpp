/*
 * Reads a file through a Win32 handle while keeping its own position, which Read and Seek move
 * along with the system's file pointer so that reads can be clamped to the size.
 */
#include "FileInStream.h"

#include "ErrorCallback.h"

namespace Vesk {

namespace {

// CreateFileW does not fail with null, so this lets one null test cover both a failed open and a
// closed file.
HANDLE openOrNull(HANDLE h) {
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

} // namespace

FileInStream::FileInStream(const wchar_t* path)
    : handle(openOrNull(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr))) {}

FileInStream::~FileInStream() {
    if (handle && !CloseHandle(handle)) ReportLastError();
}

uint32_t FileInStream::GetSize() {
    if (size != 0) return size;
    size = ::GetFileSize(handle, nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) ReportLastError();
    return size;
}

uint32_t FileInStream::Read(void* buffer, uint32_t count) {
    uint32_t total = GetSize();
    uint32_t left = position < total ? total - position : 0;
    // With size 100 and position 90, a request for 20 reads 10.
    if (count > left) count = left;
    DWORD read = 0;
    if (!ReadFile(handle, buffer, count, &read, nullptr)) ReportLastError();
    position += read;
    return read;
}

bool FileInStream::Seek(int32_t offset, int origin) {
    uint32_t target;
    if (!SeekTarget(position, GetSize(), offset, origin, target)) return false;
    position = target;
    // Passing a high half makes the low half count as unsigned, so targets from 2^31 up do not
    // turn negative.
    LONG high = 0;
    if (SetFilePointer(handle, LONG(target), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS)
        ReportLastError();
    return true;
}

void FileInStream::Close() {
    if (!handle) return;
    if (!CloseHandle(handle)) ReportLastError();
    handle = nullptr;
    position = 0;
    size = 0;
}

} // namespace Vesk
