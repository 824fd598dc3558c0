// The resources the build links into the updater: how they fit together, the game they carry,
// and the members they carry in stored form.
#include "UpdaterFixture.h"

#include "game/app/data/ArcFormat.h"
#include "updater/ResourceInStream.h"
#include "updater/UpdateData.h"

namespace {

// A short read is reported under the id but doesn't stop the test; the string still comes back at
// full size, with zeros where nothing was read.
std::string resource(int id) {
    Vesk::ResourceInStream stream(id);
    std::string bytes(stream.GetSize(), '\0');
    EXPECT_EQ(stream.Read(bytes.data(), stream.GetSize()), bytes.size()) << id;
    return bytes;
}

uint32_t entry(const std::string& table, int i) {
    return Qorvane::TableEntry({reinterpret_cast<const uint8_t*>(table.data()), table.size()}, i);
}

// XOR with the same byte undoes itself, so this one loop turns stored bytes into plain ones and
// back.
std::string descrambled(std::string stored) {
    for (char& c : stored)
        c = char(uint8_t(c) ^ Qor::kArcScrambleByte);
    return stored;
}

std::string member(int index) {
    return UpdaterTest::readText(std::string(KARVELLE_ASSETS) + "/" +
                                 WideText::ToUtf8(Qor::kArcMemberNames[index]));
}

TEST(UpdateResourcesTest, TheCarriedPiecesFitTogetherAndPassTheUpdatersCheck) {
    Qorvane::UpdateData data;
    EXPECT_TRUE(data.Load());
    std::string table113 = resource(103), table116 = resource(105);
    // At four bytes an entry, 452 bytes hold 113 entries and 464 hold 116. Both checks are fatal
    // because entries up to 115 are read below.
    ASSERT_EQ(table113.size(), 452u);
    ASSERT_EQ(table116.size(), 464u);
    EXPECT_EQ(table116.substr(0, 452), table113);
    EXPECT_EQ(entry(table116, 112), resource(104).size());
    // Widened before adding, so three 32-bit sizes can't wrap round and match by accident.
    EXPECT_EQ(uint64_t(entry(table116, 113)) + entry(table116, 114) + entry(table116, 115),
              resource(106).size());
}

TEST(UpdateResourcesTest, TheGameIsTheBuiltOneAndTheMembersTheGeneratedOnes) {
    EXPECT_TRUE(resource(102) == UpdaterTest::readText(KARVELLE_GAME));
    EXPECT_TRUE(descrambled(resource(104)) == member(112));
    std::string members = descrambled(resource(106));
    std::string table116 = resource(105);
    size_t at = 0;
    for (int i = 113; i < 116; ++i) {
        std::string expected = member(i);
        // readText gives an empty string for a file it can't open, which would otherwise match a
        // zero-sized entry.
        ASSERT_FALSE(expected.empty()) << i;
        EXPECT_TRUE(members.substr(at, entry(table116, i)) == expected) << i;
        // The members lie back to back: 114 starts at entry 113's size, 115 at the sum of entries
        // 113 and 114.
        at += entry(table116, i);
    }
}

} // namespace
