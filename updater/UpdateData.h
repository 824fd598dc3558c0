// What the updater carries (the new game and the pieces of the new archive), the version table
// that names the installed build by the size of its executable, and the test of an archive.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Qorvane {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

// The raw-data resources, by id.
enum ResourceId : int {
    kGameResource = 102,            // the new executable
    kTable113Resource = 103,        // the size table of members 0 to 112
    kMember112Resource = 104,       // member 112, stored form
    kTable116Resource = 105,        // the full size table
    kMembers113To115Resource = 106, // members 113 to 115 back to back, stored form
};

// Executable sizes of the earlier builds.
constexpr uint32_t kOldestGameBytes = 1010176;
constexpr uint32_t kIntermediateGameBytes[] = {1036288, 1042944};

// Member counts of the archives of each build.
constexpr int kOldestMembers = 112;
constexpr int kIntermediateMembers = 113;
constexpr int kCurrentMembers = 116;

// Entry index of a size table: u32, little-endian.
inline uint32_t TableEntry(ByteSpan table, int index) {
    const uint8_t* p = table.data() + size_t(index) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

enum class Build { Current, Intermediate, Oldest, Unknown };

enum class ArchiveState {
    Old,     // the layout of the installed build, whole
    Updated, // already the new layout, whole (an update stopped after replacing the archive)
    Damaged, // neither
};

class UpdateData {
public:
    // Reads the five resources; false when one is missing or short, or they do not fit together.
    bool Load();

    // The current build is the one carried here.
    Build BuildOf(uint32_t gameBytes) const;
    ArchiveState Check(ByteSpan archive, Build build) const;
    // The new archive's pieces in order, from the whole old archive of build.
    std::vector<ByteSpan> NewArchive(ByteSpan archive, Build build) const;

    ByteSpan Game() const { return game; }

private:
    Bytes game;
    Bytes table113;
    Bytes member112;
    Bytes table116;
    Bytes members113To115;
};

} // namespace Qorvane
