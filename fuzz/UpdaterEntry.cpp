// The updater's test of the installed archive: whatever the bytes, an archive taken for the old
// layout rebuilds into one of the new layout's size that the same test then takes for updated
// (the state a run stopped between the two swaps leaves), and nothing else is rebuilt.
#include <algorithm>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "tests/updater/StandInUpdate.h"
#include "updater/UpdateData.h"

namespace Fuzz {

namespace {

using Qorvane::ArchiveState;
using Qorvane::Build;
using Bytes = std::vector<uint8_t>;

// The stand-in update, its resources in the program's place, and the update loaded from them.
struct Stand {
    UpdaterTest::Update made;
    Qorvane::UpdateData update;
    bool loaded = false;

    Stand() {
        made.Install();
        loaded = update.Load();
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
    const Bytes& current = s.made.archive;
    if (state == ArchiveState::Updated) FUZZ_CHECK(archive.size() == current.size());
    if (state != ArchiveState::Old) return 0;
    Bytes rebuilt;
    for (Qorvane::ByteSpan piece : s.update.NewArchive(archive, build))
        rebuilt.insert(rebuilt.end(), piece.begin(), piece.end());
    FUZZ_CHECK(rebuilt.size() == current.size());
    FUZZ_CHECK(std::equal(current.begin(), current.begin() + 464, rebuilt.begin()));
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
        Bytes old = n == Qorvane::kCurrentMembers ? s.made.archive : s.made.OldArchive(n);
        seed.insert(seed.end(), old.begin(), old.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

} // namespace Fuzz
