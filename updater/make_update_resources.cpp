// Build step: cuts the updater's archive resources out of the built data.dat, still in stored
// form, checks how they relate, and refuses a game whose size would name an earlier build.
// Usage: make_update_resources <data.dat> <game executable> <output folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "updater/UpdateData.h"

namespace {

using Qorvane::Bytes;

bool readFile(const std::string& path, Bytes& out) {
    // Opening at the end lets tellg give the file's size, so the seek back to 0 must come before
    // the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    out.resize(size_t(in.tellg()));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size())));
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Returns 1 so that main can print the reason and exit nonzero in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "make_update_resources: %s\n", message.c_str());
    return 1;
}

// Copies the half-open range [from, to) without checking bounds, so main calls it only after the
// offsets have been matched to the archive's size.
Bytes slice(const Bytes& bytes, uint64_t from, uint64_t to) {
    return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: make_update_resources <data.dat> <game> <folder>");
    Bytes archive, game;
    if (!readFile(argv[1], archive)) return fail(std::string("cannot read ") + argv[1]);
    if (!readFile(argv[2], game)) return fail(std::string("cannot read ") + argv[2]);
    constexpr int kMembers = Qorvane::kCurrentMembers;
    constexpr int kTable113Bytes = Qorvane::kIntermediateMembers * 4;
    constexpr int kTable116Bytes = kMembers * 4;
    // Must precede the loop below, which reads every table entry.
    if (archive.size() < kTable116Bytes) return fail("the archive is shorter than its table");
    // offset[i]: where member i starts.
    std::vector<uint64_t> offset(kMembers + 1, kTable116Bytes);
    // Members lie back to back after the table, so each start is the sum of the lengths before it:
    // lengths 10 and 20 after a table of T bytes give T, T+10 and T+30.
    for (int i = 0; i < kMembers; ++i)
        offset[i + 1] = offset[i] + Qorvane::TableEntry(archive, i);
    // The last offset is the end of the last member, so both a truncated archive and trailing
    // bytes are refused.
    if (offset[kMembers] != archive.size())
        return fail("the archive's size does not match its table");
    // The shorter table is a prefix of the current one, four bytes per member.
    Bytes table113 = slice(archive, 0, kTable113Bytes);
    Bytes member112 = slice(archive, offset[112], offset[113]);
    Bytes table116 = slice(archive, 0, kTable116Bytes);
    // Members 113, 114 and 115 in one run; offset[116] is the exclusive end.
    Bytes members113To115 = slice(archive, offset[113], offset[116]);
    if (Qorvane::TableEntry(table116, 112) != member112.size() ||
        offset[116] - offset[113] != members113To115.size())
        return fail("the cut resources do not fit their tables");
    // Only the game's length is compared, never its contents.
    for (uint32_t earlier : Qorvane::kIntermediateGameBytes)
        if (game.size() == earlier) return fail("the game's size names an earlier build");
    if (game.size() == Qorvane::kOldestGameBytes)
        return fail("the game's size names an earlier build");
    std::filesystem::path folder = argv[3];
    std::filesystem::create_directories(folder);
    // Writing starts after all checks have passed, and stops at the first failure, leaving files
    // already written.
    if (!writeFile(folder / "res103.bin", table113) ||
        !writeFile(folder / "res104.bin", member112) ||
        !writeFile(folder / "res105.bin", table116) ||
        !writeFile(folder / "res106.bin", members113To115))
        return fail("cannot write into " + folder.string());
    std::printf("make_update_resources: game %zu bytes, new archive %zu bytes\n", game.size(),
                archive.size());
    return 0;
}
