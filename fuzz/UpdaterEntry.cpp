// The updater's test of the installed archive: whatever the bytes, an archive taken for the old
// layout rebuilds into one of the new layout's size that the same test then takes for updated
// (the state a run stopped between the two swaps leaves), and nothing else is rebuilt.
#include <algorithm>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform_test.h"
#include "updater/UpdateData.h"

namespace Fuzz {

namespace {

using Qorvane::ArchiveState;
using Qorvane::Build;
using Bytes = std::vector<uint8_t>;

void putEntry(Bytes& table, int index, uint32_t value) {
    for (int b = 0; b < 4; ++b)
        table[size_t(index) * 4 + size_t(b)] = uint8_t(value >> (8 * b));
}

// A small archive of the new layout, its resources cut from it as the build cuts them, and the
// update loaded from those.
struct Stand {
    Bytes archive;
    std::vector<size_t> offset; // where member i starts; offset[116] is the end
    Bytes game = Bytes(3000, 0x4B);
    std::vector<Bytes> pieces;
    Qorvane::UpdateData update;
    bool loaded = false;

    Stand() {
        const int n = Qorvane::kCurrentMembers;
        archive.assign(size_t(n) * 4, 0);
        offset.push_back(archive.size());
        for (int i = 0; i < n; ++i) {
            uint32_t size = uint32_t(i % 7 == 3 ? 0 : 1 + (i * 13) % 5);
            putEntry(archive, i, size);
            for (uint32_t b = 0; b < size; ++b)
                archive.push_back(uint8_t(i * 11 + b + 1));
            offset.push_back(archive.size());
        }
        pieces = {game, slice(0, 452), slice(offset[112], offset[113]), slice(0, 464),
                  slice(offset[113], offset[116])};
        for (size_t i = 0; i < pieces.size(); ++i)
            PlatformTest::SetResource(10, UINT(Qorvane::kGameResource + i), pieces[i].data(),
                                      pieces[i].size());
        loaded = update.Load();
    }
    Bytes slice(size_t from, size_t to) const {
        return Bytes(archive.begin() + std::ptrdiff_t(from), archive.begin() + std::ptrdiff_t(to));
    }
    Bytes OldArchive(int n) const {
        Bytes old = slice(0, size_t(n) * 4);
        Bytes members = slice(464, offset[size_t(n)]);
        old.insert(old.end(), members.begin(), members.end());
        return old;
    }
};

const Stand& stand() {
    static const Stand s;
    return s;
}

} // namespace

int UpdaterArchive(const uint8_t* data, size_t size) {
    const Stand& s = stand();
    FUZZ_CHECK(s.loaded);
    if (size == 0) return 0;
    Build build = data[0] & 1 ? Build::Oldest : Build::Intermediate;
    Qorvane::ByteSpan archive(data + 1, size - 1);
    ArchiveState state = s.update.Check(archive, build);
    if (state == ArchiveState::Updated) FUZZ_CHECK(archive.size() == s.archive.size());
    if (state != ArchiveState::Old) return 0;
    Bytes rebuilt;
    for (Qorvane::ByteSpan piece : s.update.NewArchive(archive, build))
        rebuilt.insert(rebuilt.end(), piece.begin(), piece.end());
    FUZZ_CHECK(rebuilt.size() == s.archive.size());
    FUZZ_CHECK(std::equal(s.archive.begin(), s.archive.begin() + 464, rebuilt.begin()));
    FUZZ_CHECK(s.update.Check(rebuilt, build) == ArchiveState::Updated);
    return 0;
}

std::vector<std::vector<uint8_t>> UpdaterArchiveSeeds() {
    const Stand& s = stand();
    std::vector<Bytes> seeds;
    for (auto [mark, n] : {std::pair{uint8_t(0), Qorvane::kIntermediateMembers},
                           std::pair{uint8_t(1), Qorvane::kOldestMembers},
                           std::pair{uint8_t(0), Qorvane::kCurrentMembers}}) {
        Bytes seed = {mark};
        Bytes old = n == Qorvane::kCurrentMembers ? s.archive : s.OldArchive(n);
        seed.insert(seed.end(), old.begin(), old.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

} // namespace Fuzz
