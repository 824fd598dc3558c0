#include "fuzz/FuzzEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every input that once broke a parser goes through its entry again.
TEST(FuzzRegressTest, EveryRecordedCrasherPasses) {
    const fs::path root = KARVELLE_REGRESS_DIR;
    size_t replayed = 0;
    for (const auto& [name, entry] : Fuzz::Entries()) {
        if (!fs::is_directory(root / name)) continue;
        for (const auto& file : fs::directory_iterator(root / name)) {
            if (!file.is_regular_file() || file.path().filename().string()[0] == '.') continue;
            SCOPED_TRACE(file.path().string());
            std::vector<uint8_t> bytes = readFile(file.path());
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    RecordProperty("replayed", int(replayed));
}

// The seeds are the game's own files: every entry's checks hold on them.
TEST(FuzzRegressTest, SeedsPass) {
    for (const auto& [name, files] : Fuzz::Seeds()) {
        ASSERT_TRUE(Fuzz::Entries().count(name)) << name;
        for (const auto& bytes : files)
            EXPECT_EQ(Fuzz::Entries().at(name)(bytes.data(), bytes.size()), 0) << name;
    }
}

} // namespace
