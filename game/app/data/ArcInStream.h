// One member of data.dat read as a stream, descrambled on the way; each stream has its own handle.
#pragma once

#include <cstdint>

#include "framework/core/FileInStream.h"
#include "framework/core/Stream.h"
#include "game/app/data/ArcDirectory.h"

namespace Qor {

class ArcInStream : public Vesk::InStream {
public:
    // The member of that name in "data.dat" (member 0 when the name is not in the table).
    explicit ArcInStream(const wchar_t* name);
    // A member of the archive at path, as described by directory.
    ArcInStream(const wchar_t* path, const ArcDirectory& directory, int index);
    ~ArcInStream() override = default;

    uint32_t Tell() override { return position; }
    bool Seek(int32_t offset, int origin) override;
    // The handle stays open until the stream is destroyed.
    void Close() override {}
    uint32_t GetSize() override { return size; }
    bool IsOpen() override { return true; }
    // At most the bytes left in the member; returns what the file really delivered.
    uint32_t Read(void* buffer, uint32_t count) override;

private:
    void place(const ArcDirectory& directory, int index);

    Vesk::FileInStream file;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t position = 0;
};

// The scenario texts' copy out of the archive: nothing when path is already a file; otherwise the
// whole member is written to path in one replace. A copy that fails leaves no file and reports
// nothing.
void CopyScenarioText(const wchar_t* member, const wchar_t* path);

} // namespace Qor
