// Sound data made in the test: an in-memory stream, WAVE files and Ogg Vorbis encodings.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"

namespace soundtest {

// Reads from bytes in memory; reads from failFrom on deliver nothing, like a failing file.
class MemoryInStream : public Vesk::InStream {
public:
    explicit MemoryInStream(std::vector<uint8_t> bytes, uint32_t failFrom = UINT32_MAX)
        : bytes(std::move(bytes)), failFrom(failFrom) {}
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Tell() override { return position; }
    bool Seek(int32_t offset, int origin) override;
    void Close() override { open = false; }
    uint32_t GetSize() override { return uint32_t(bytes.size()); }
    bool IsOpen() override { return open; }
    void FailFrom(uint32_t offset) { failFrom = offset; }

private:
    std::vector<uint8_t> bytes;
    uint32_t failFrom;
    uint32_t position = 0;
    bool open = true;
};

Vesk::Ptr<Vesk::InStream, 1> MakeStream(std::vector<uint8_t> bytes, uint32_t failFrom = UINT32_MAX);

struct WaveLayout {
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint32_t fmtExtra = 0; // bytes after the 16 of the format body
    bool fact = false;
    uint32_t factBytes = 4;
    // Header fields written as given instead of their true values, when not all ones.
    uint32_t fmtSizeField = UINT32_MAX;
    uint32_t dataSizeField = UINT32_MAX;
    uint32_t trailingBytes = 0; // a chunk after the data
};

std::vector<uint8_t> MakeWave(const WaveLayout& layout, const std::vector<uint8_t>& data);
// Distinct bytes, so a misplaced read shows.
std::vector<uint8_t> Pattern(size_t bytes);

// A sweep from 200 Hz upward at half scale, interleaved, the same in every channel but for sign.
std::vector<int16_t> Sweep(int channels, int rate, int frames);
std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int channels, int rate);

} // namespace soundtest
