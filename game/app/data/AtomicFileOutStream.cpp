#include "game/app/data/AtomicFileOutStream.h"

namespace Qor {

namespace {

// A stale temporary file (or a link planted under its name) is removed, never opened: the new
// one is created exclusively, so a name that appears meanwhile fails the write.
HANDLE createTemp(const std::wstring& tempPath) {
    DeleteFileW(tempPath.c_str());
    HANDLE h = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

} // namespace

AtomicFileOutStream::AtomicFileOutStream(const wchar_t* target)
    : path(target), tempPath(path + L".tmp"), handle(createTemp(tempPath)) {}

AtomicFileOutStream::~AtomicFileOutStream() {
    abandon();
}

void AtomicFileOutStream::Write(const void* buffer, uint32_t count) {
    if (!handle || failed) {
        failed = true;
        return;
    }
    // The file's size must stay within what Tell and GetSize can count.
    if (count > UINT32_MAX - position) {
        failed = true;
        return;
    }
    DWORD written = 0;
    if (!WriteFile(handle, buffer, count, &written, nullptr) || written != count) failed = true;
    position += written;
    if (position > size) size = position;
}

bool AtomicFileOutStream::Seek(int32_t offset, int origin) {
    uint32_t target;
    if (!handle || !Vesk::SeekTarget(position, size, offset, origin, target)) return false;
    if (SetFilePointer(handle, LONG(target), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS)
        return false;
    position = target;
    return true;
}

void AtomicFileOutStream::Close() {
    abandon();
}

void AtomicFileOutStream::abandon() {
    if (!handle) return;
    CloseHandle(handle);
    handle = nullptr;
    DeleteFileW(tempPath.c_str());
}

bool AtomicFileOutStream::Commit() {
    if (!handle) return false;
    if (failed || !FlushFileBuffers(handle)) {
        abandon();
        return false;
    }
    bool closed = CloseHandle(handle);
    handle = nullptr;
    if (!closed || !MoveFileExW(tempPath.c_str(), path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tempPath.c_str());
        return false;
    }
    return true;
}

} // namespace Qor
