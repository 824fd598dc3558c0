// The generated data.dat read back through the game's own archive reader, member by member.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/ArchiveFormat.h"
#include "game/app/data/ArcDirectory.h"
#include "game/app/data/ArcInStream.h"
#include "wcharconv.h"

namespace {

namespace fs = std::filesystem;

// Reads each member through ArcDirectory and ArcInStream and compares it with the plain file of
// the same name in the output folder, first by size and then by content.
TEST(GameReaderTest, EveryMemberReadsBackThroughTheGamesReader) {
    const std::wstring path = WideText::FromUtf8(KARVELLE_DATA_DAT);
    Qor::ArcDirectory directory(path.c_str());
    for (int i = 0; i < Assets::kMemberCount; ++i) {
        const std::string& name = Assets::MemberNames()[i];
        // The names are UTF-8; passing them as char8_t makes the path decode them as such,
        // whatever the locale.
        std::ifstream file(fs::path(KARVELLE_ASSETS_OUT) /
                               fs::path(std::u8string(name.begin(), name.end())),
                           std::ios::binary);
        std::string expected((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
        Qor::ArcInStream in(path.c_str(), directory, i);
        ASSERT_EQ(in.GetSize(), expected.size()) << name;
        std::string got(expected.size(), '\0');
        EXPECT_EQ(in.Read(got.data(), uint32_t(got.size())), expected.size()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the name and not two binary
        // strings.
        EXPECT_TRUE(got == expected) << name << " differs";
    }
}

} // namespace
