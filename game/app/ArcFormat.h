// The layout of data.dat shared by the game, the data generator and the updater.
#pragma once

#include <cstdint>

namespace Qor {

constexpr int kArcMemberCount = 116;
// u32 little-endian sizes of the members in index order, stored plain.
constexpr uint32_t kArcTableBytes = kArcMemberCount * 4;
// Every member byte is stored XOR-ed with this value; the size table is not.
constexpr uint8_t kArcScrambleByte = 0x5A;

} // namespace Qor
