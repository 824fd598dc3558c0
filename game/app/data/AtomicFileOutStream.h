// An output stream that replaces a file only when everything was written: the bytes go to
// "<path>.tmp" in the same folder (created anew, never through a file or link found there), and
// Commit flushes, closes and renames it over "<path>".
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/core/Noncopyable.h"
#include "framework/core/Stream.h"

namespace Qor {

class AtomicFileOutStream : public Vesk::OutStream, public Vesk::Noncopyable {
public:
    explicit AtomicFileOutStream(const wchar_t* path);
    // Without a successful Commit the temporary file is deleted and the old file stays.
    ~AtomicFileOutStream() override;

    // A failing write is remembered (never reported); later writes do nothing.
    void Write(const void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return position; }
    uint32_t GetSize() override { return size; }
    // False when the temporary file could not be created.
    bool IsOpen() override { return handle != nullptr; }
    // Gives up: the temporary file is deleted.
    void Close() override;

    // True when the file now holds exactly what was written. On false the old file is intact.
    bool Commit();
    bool Failed() const { return failed; }

private:
    void abandon();

    std::wstring path;
    std::wstring tempPath;
    HANDLE handle;
    bool failed = false;
    uint32_t position = 0;
    uint32_t size = 0;
};

} // namespace Qor
