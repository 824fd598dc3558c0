// The layout of data.dat shared by its writer and its readers: member names, count, scramble byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/app/data/ArcFormat.h"

namespace Assets {

inline constexpr int kMemberCount = Qor::kArcMemberCount;
inline constexpr std::uint32_t kTableBytes = Qor::kArcTableBytes;
inline constexpr std::uint8_t kScrambleByte = Qor::kArcScrambleByte;

// The member names in index order, in UTF-8.
const std::array<std::string, kMemberCount>& MemberNames();

} // namespace Assets
