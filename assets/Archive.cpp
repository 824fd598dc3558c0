/*
 * Turns an ordered list of byte buffers into one blob and back: a table of 32-bit little-endian
 * sizes, then the members end to end with each byte XORed by one constant. XOR undoes itself, so
 * both directions apply the same operation. No offsets are stored, so a reader finds a member by
 * adding up the sizes before it.
 */
#include "assets/Archive.h"

#include <stdexcept>

#include "assets/ArchiveFormat.h"

#include "wcharconv.h"

namespace Assets {

Bytes PackArchive(const std::vector<Bytes>& members) {
    if (members.size() != kMemberCount) throw std::invalid_argument("archive: wrong member count");
    std::uint64_t total = kTableBytes;
    for (const Bytes& m : members)
        total += m.size();
    // The sum is 64-bit, so it cannot wrap before this check, and passing it means each size fits
    // its table entry.
    if (total > 0x7FFFFFFF) throw std::length_error("archive: too large");

    Bytes out;
    out.reserve(static_cast<std::size_t>(total));
    for (const Bytes& m : members)
        PutU32(out, static_cast<std::uint32_t>(m.size()));
    for (const Bytes& m : members) {
        for (std::uint8_t b : m)
            out.push_back(b ^ kScrambleByte);
    }
    return out;
}

std::optional<std::vector<Bytes>> UnpackArchive(const Bytes& archive) {
    if (archive.size() < kTableBytes) return std::nullopt;
    std::vector<Bytes> members(kMemberCount);
    std::uint64_t offset = kTableBytes;
    for (int i = 0; i < kMemberCount; ++i) {
        std::uint32_t size = GetU32(archive.data() + 4 * i);
        // The 64-bit offset keeps a huge size from wrapping past this test.
        if (offset + size > archive.size()) return std::nullopt;
        const std::uint8_t* p = archive.data() + offset;
        members[i].resize(size);
        for (std::uint32_t k = 0; k < size; ++k)
            members[i][k] = p[k] ^ kScrambleByte;
        offset += size;
    }
    return members;
}

} // namespace Assets

namespace Assets {

const std::array<std::string, kMemberCount>& MemberNames() {
    static const std::array<std::string, kMemberCount> names = [] {
        std::array<std::string, kMemberCount> utf8;
        for (int i = 0; i < kMemberCount; ++i)
            utf8[i] = WideText::ToUtf8(Qor::kArcMemberNames[i]);
        return utf8;
    }();
    return names;
}

} // namespace Assets
