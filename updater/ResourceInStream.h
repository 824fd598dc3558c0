// An input stream over one raw-data resource of the running program, read in place through a
// process-wide cache of the resources found so far.
#pragma once

#include <cstdint>

#include "framework/core/Stream.h"

namespace Vesk {

class ResourceInStream : public InStream {
public:
    // A resource the program lacks leaves the stream empty (closed, size 0); nothing is reported.
    explicit ResourceInStream(int id);

    uint32_t Tell() override { return position; }
    bool Seek(int32_t offset, int origin) override;
    // Drops the data; size and position stay.
    void Close() override { data = nullptr; }
    uint32_t GetSize() override { return size; }
    bool IsOpen() override { return data != nullptr; }
    uint32_t Read(void* buffer, uint32_t count) override;

    // The resource's first byte in the program, or null.
    const void* Data() const { return data; }

private:
    const void* data = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
};

} // namespace Vesk
