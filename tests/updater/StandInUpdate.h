// A stand-in for what the build gives the updater: a small archive of the new layout, the
// resources cut from it as the build cuts them from the real one, and the old archives of the
// earlier builds cut from it. Shared by the updater's tests and its fuzz target.
#pragma once

#include <windows.h>

#include <platform_test.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "updater/UpdateData.h"

namespace UpdaterTest {

using Qorvane::Bytes;

inline void putEntry(Bytes& table, int index, uint32_t value) {
    for (int b = 0; b < 4; ++b)
        table[size_t(index) * 4 + size_t(b)] = uint8_t(value >> (8 * b));
}

// A small archive of the new layout with members of assorted sizes, and the resources cut from
// it as the build cuts them from the real one.
struct Update {
    Bytes archive;
    std::vector<uint64_t> offset; // where member i starts; offset[116] is the end
    std::map<int, std::optional<Bytes>> resources;

    Update() {
        const int n = Qorvane::kCurrentMembers;
        archive.assign(size_t(n) * 4, 0);
        offset.push_back(archive.size());
        for (int i = 0; i < n; ++i) {
            uint32_t size = uint32_t(1 + (i * 37) % 23);
            putEntry(archive, i, size);
            for (uint32_t b = 0; b < size; ++b)
                archive.push_back(uint8_t(i * 11 + b * 3 + 1));
            offset.push_back(archive.size());
        }
        Bytes game(5000);
        for (size_t i = 0; i < game.size(); ++i)
            game[i] = uint8_t(i * 7 + 3);
        resources[102] = game;
        resources[103] = slice(0, 452);
        resources[104] = slice(offset[112], offset[113]);
        resources[105] = slice(0, 464);
        resources[106] = slice(offset[113], offset[116]);
    }

    Bytes slice(uint64_t from, uint64_t to) const {
        return Bytes(archive.begin() + std::ptrdiff_t(from), archive.begin() + std::ptrdiff_t(to));
    }
    // The archive of a build with n members: its table, then members 0 to n-1.
    Bytes OldArchive(int n) const {
        Bytes old = slice(0, uint64_t(n) * 4);
        Bytes members = slice(464, offset[size_t(n)]);
        old.insert(old.end(), members.begin(), members.end());
        return old;
    }
    const Bytes& Game() const { return *resources.at(102); }

    // Stands in for the program's resources; called in the child.
    void Install() const {
        for (const auto& [id, bytes] : resources)
            PlatformTest::SetResource(10, UINT(id), bytes ? bytes->data() : nullptr,
                                      bytes ? bytes->size() : 0);
    }
};

} // namespace UpdaterTest
