// Byte streams: the input and output interfaces every reader and writer goes through.
#pragma once

#include <cstdint>

namespace Vesk {

// Seek origins.
enum SeekOrigin : int { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

class StreamBase {
public:
    virtual ~StreamBase() = default;
    virtual uint32_t Tell() = 0;
    // False, with nothing changed, when the target lies outside 0..size.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual void Close() = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsOpen() = 0;
};

class InStream : public StreamBase {
public:
    // Returns the number of bytes read.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
};

class OutStream : public StreamBase {
public:
    virtual void Write(const void* buffer, uint32_t count) = 0;
};

// The position a seek lands on, or false when it would leave 0..size. Sums are 64-bit.
bool SeekTarget(uint32_t position, uint32_t size, int32_t offset, int origin, uint32_t& target);

} // namespace Vesk
