// Packs the members into data.dat and reads such an archive back.
#pragma once

#include <optional>
#include <vector>

#include "assets/Bytes.h"

namespace Assets {

// Writes the size table and the members in index order, every member byte scrambled.
// Expects exactly kMemberCount members.
Bytes PackArchive(const std::vector<Bytes>& members);

// Splits an archive into its descrambled members; nothing when the table or the
// members do not fit in the file.
std::optional<std::vector<Bytes>> UnpackArchive(const Bytes& archive);

} // namespace Assets
