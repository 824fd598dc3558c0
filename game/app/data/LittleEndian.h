// Little-endian fields of the save files and the archive, assembled byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Stream.h"

namespace Qor {

inline uint32_t LoadLe32(const uint8_t* p) {
    // Each byte is widened to 32 bits unsigned before its shift, so a top byte of 0x80 or more
    // never lands in the sign bit of an int. Bytes 78 56 34 12 give 0x12345678.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint64_t LoadLe64(const uint8_t* p) {
    return LoadLe32(p) | uint64_t(LoadLe32(p + 4)) << 32;
}

inline void AppendLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void AppendLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

inline void AppendLe64(std::vector<uint8_t>& out, uint64_t v) {
    // The low half goes first, matching LoadLe64; the cast drops the upper 32 bits.
    AppendLe32(out, uint32_t(v));
    AppendLe32(out, uint32_t(v >> 32));
}

// False on a short read.
inline bool ReadLe16(Vesk::InStream& in, uint16_t& v) {
    uint8_t b[2];
    // The value is assigned only after a full read, so on failure the caller's variable is
    // untouched. The wider readers below keep the same rule.
    if (in.Read(b, 2) != 2) return false;
    v = uint16_t(b[0] | b[1] << 8);
    return true;
}

inline bool ReadLe32(Vesk::InStream& in, uint32_t& v) {
    uint8_t b[4];
    if (in.Read(b, 4) != 4) return false;
    v = LoadLe32(b);
    return true;
}

inline bool ReadLe64(Vesk::InStream& in, uint64_t& v) {
    uint8_t b[8];
    if (in.Read(b, 8) != 8) return false;
    v = LoadLe64(b);
    return true;
}

} // namespace Qor
