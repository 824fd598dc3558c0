// An input stream over one file; a file that cannot be opened leaves the stream closed.
#pragma once

#include <windows.h>

#include "Noncopyable.h"
#include "PoolStaticAllocator.h"
#include "Ptr.h"
#include "Stream.h"

namespace Vesk {

class FileInStream : public InStream, public Noncopyable {
public:
    explicit FileInStream(const wchar_t* path);
    ~FileInStream() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return position; }
    // Asked from the system once, while the cached size is 0.
    uint32_t GetSize() override;
    bool IsOpen() override { return handle != nullptr; }
    void Close() override;

private:
    HANDLE handle;
    uint32_t position = 0;
    uint32_t size = 0;
};

} // namespace Vesk

template <> struct Vesk::CounterAllocator<Vesk::FileInStream, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::FileInStream>;
};
