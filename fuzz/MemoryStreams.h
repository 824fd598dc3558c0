// Streams over bytes in memory, for feeding the file readers without a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/Stream.h"

namespace Fuzz {

class MemoryInStream : public Vesk::InStream {
public:
    MemoryInStream(const uint8_t* data, size_t size)
        : bytes(data, data + size), size(size > UINT32_MAX ? UINT32_MAX : uint32_t(size)) {}
    explicit MemoryInStream(const std::vector<uint8_t>& data)
        : MemoryInStream(data.data(), data.size()) {}

    uint32_t Read(void* buffer, uint32_t count) override {
        if (count > size - position) count = size - position;
        if (count) std::memcpy(buffer, bytes.data() + position, count);
        position += count;
        return count;
    }
    bool Seek(int32_t offset, int origin) override {
        return Vesk::SeekTarget(position, size, offset, origin, position);
    }
    uint32_t Tell() override { return position; }
    uint32_t GetSize() override { return size; }
    bool IsOpen() override { return true; }
    void Close() override {}

private:
    std::vector<uint8_t> bytes;
    uint32_t size;
    uint32_t position = 0;
};

// A stream that fails every seek past a number of them, as a broken file would: each loop lap of
// a sound decoder costs seeks, so one input's loop cannot go round for long.
class SeekBudgetInStream : public MemoryInStream {
public:
    SeekBudgetInStream(const uint8_t* data, size_t size, uint32_t seeks)
        : MemoryInStream(data, size), seeksLeft(seeks) {}

    bool Seek(int32_t offset, int origin) override {
        if (seeksLeft == 0) return false;
        --seeksLeft;
        return MemoryInStream::Seek(offset, origin);
    }

private:
    uint32_t seeksLeft;
};

class MemoryOutStream : public Vesk::OutStream {
public:
    void Write(const void* buffer, uint32_t count) override {
        auto* p = static_cast<const uint8_t*>(buffer);
        if (position + size_t(count) > bytes.size()) bytes.resize(position + size_t(count));
        if (count) std::memcpy(bytes.data() + position, p, count);
        position += count;
    }
    bool Seek(int32_t offset, int origin) override {
        return Vesk::SeekTarget(position, GetSize(), offset, origin, position);
    }
    uint32_t Tell() override { return position; }
    uint32_t GetSize() override { return uint32_t(bytes.size()); }
    bool IsOpen() override { return true; }
    void Close() override {}

    std::vector<uint8_t> bytes;

private:
    uint32_t position = 0;
};

} // namespace Fuzz
