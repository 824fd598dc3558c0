// An output stream over one file, always created anew; its size is the furthest byte written.
#pragma once

#include <windows.h>

#include "Noncopyable.h"
#include "PoolStaticAllocator.h"
#include "Ptr.h"
#include "Stream.h"

namespace Vesk {

class FileOutStream : public OutStream, public Noncopyable {
public:
    explicit FileOutStream(const wchar_t* path);
    ~FileOutStream() override;

    void Write(const void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return position; }
    uint32_t GetSize() override { return size; }
    bool IsOpen() override { return handle != nullptr; }
    void Close() override;

private:
    HANDLE handle;
    uint32_t position = 0;
    uint32_t size = 0;
};

} // namespace Vesk

template <> struct Vesk::CounterAllocator<Vesk::FileOutStream, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::FileOutStream>;
};
