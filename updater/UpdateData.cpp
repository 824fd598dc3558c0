/*
 * Checks the carried pieces against each other, recognises the installed build and archive by
 * sizes and matching bytes, and lays out the new archive. An archive is a table of 4-byte member
 * sizes followed by the members back to back. Load must succeed first, since the other methods
 * read the tables and game size it fills in. NewArchive relies on an archive that Check found Old
 * for the same build.
 */
#include "UpdateData.h"

#include <algorithm>
#include <cstring>

#include "ResourceInStream.h"

namespace Qorvane {

namespace {

constexpr size_t kEntryBytes = 4;

uint64_t sumOfEntries(ByteSpan table, int first, int last) {
    uint64_t sum = 0;
    for (int i = first; i < last; ++i)
        sum += TableEntry(table, i);
    return sum;
}

bool readResource(int id, Bytes& out) {
    Vesk::ResourceInStream stream(id);
    if (!stream.IsOpen()) return false;
    out.resize(stream.GetSize());
    return stream.Read(out.data(), stream.GetSize()) == out.size();
}

int membersOf(Build build) {
    return build == Build::Oldest ? kOldestMembers : kIntermediateMembers;
}

bool startsWith(ByteSpan bytes, ByteSpan head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

bool endsWith(ByteSpan bytes, ByteSpan tail) {
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

} // namespace

bool UpdateData::Load() {
    if (!readResource(kGameResource, game) || !readResource(kTable113Resource, table113) ||
        !readResource(kMember112Resource, member112) ||
        !readResource(kTable116Resource, table116) ||
        !readResource(kMembers113To115Resource, members113To115))
        return false;
    // The longer table must begin with the shorter one: members 0 to 112 keep their sizes, so old
    // members can be carried over as they are.
    if (table113.size() != kIntermediateMembers * kEntryBytes ||
        table116.size() != kCurrentMembers * kEntryBytes || !startsWith(table116, table113))
        return false;
    const int last = kIntermediateMembers - 1;
    if (TableEntry(table113, last) != member112.size() ||
        TableEntry(table116, last) != member112.size())
        return false;
    if (sumOfEntries(table116, kIntermediateMembers, kCurrentMembers) != members113To115.size())
        return false;
    // Fails if the new game has the size of an earlier build, since BuildOf tests those first.
    return BuildOf(uint32_t(game.size())) == Build::Current;
}

Build UpdateData::BuildOf(uint32_t gameBytes) const {
    if (gameBytes == kOldestGameBytes) return Build::Oldest;
    for (uint32_t bytes : kIntermediateGameBytes)
        if (gameBytes == bytes) return Build::Intermediate;
    return gameBytes == game.size() ? Build::Current : Build::Unknown;
}

ArchiveState UpdateData::Check(ByteSpan archive, Build build) const {
    const int n = membersOf(build);
    // For Oldest this is the first 112 entries, 448 bytes; for Intermediate all 113, 452 bytes.
    ByteSpan oldTable = ByteSpan(table113).first(n * kEntryBytes);
    if (archive.size() == oldTable.size() + sumOfEntries(table113, 0, n) &&
        startsWith(archive, oldTable))
        return ArchiveState::Old;
    if (archive.size() == table116.size() + sumOfEntries(table116, 0, kCurrentMembers) &&
        startsWith(archive, table116) && endsWith(archive, members113To115))
        return ArchiveState::Updated;
    return ArchiveState::Damaged;
}

std::vector<ByteSpan> UpdateData::NewArchive(ByteSpan archive, Build build) const {
    // The pieces are views, so archive and this object must outlive the list. For Oldest, 448
    // table bytes are skipped and members 0 to 111 stay, with 112 and then 113 to 115 added
    // behind.
    std::vector<ByteSpan> pieces = {table116, archive.subspan(membersOf(build) * kEntryBytes)};
    if (build == Build::Oldest) pieces.push_back(member112);
    pieces.push_back(members113To115);
    return pieces;
}

} // namespace Qorvane
