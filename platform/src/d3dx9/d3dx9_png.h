// PNG decoding from memory into 32-bit D3DCOLOR pixels (B, G, R, A in memory).
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx9 {

// Larger sides are refused, so damaged headers cannot ask for gigabytes.
constexpr uint32_t kMaxPngSide = 16384;

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    bool alpha = false;
};

// False for anything that is not a PNG with a sound header of a size we accept.
bool ReadPngHeader(const void* data, size_t size, PngHeader* header);

// Fills width x height pixels, rows top first: palettes and grey expanded, transparency and
// alpha kept, 16-bit samples cut to 8, no gamma change. False on damaged data.
bool DecodePng(const void* data, size_t size, const PngHeader& header, uint32_t* pixels);

} // namespace d3dx9
