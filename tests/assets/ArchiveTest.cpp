// The archive packer and reader: layout, scrambling, and refusal of damaged archives.
#include <gtest/gtest.h>

#include "assets/Archive.h"
#include "assets/ArchiveFormat.h"

namespace Assets {
namespace {

// Checks PackArchive and UnpackArchive against each other and against the byte layout: a table of
// four-byte sizes, then the members' bytes XORed with kScrambleByte. SmallMembers supplies short
// members of differing lengths. Damaged input has to give an empty result, while a wrong member
// count at packing has to throw.
std::vector<Bytes> SmallMembers() {
    std::vector<Bytes> m(kMemberCount);
    for (int i = 0; i < kMemberCount; ++i) {
        // Member 3 stays empty; the others have i bytes, with the scramble byte itself in some.
        if (i == 3) continue;
        // Member 5 becomes 5, kScrambleByte, 7, 8, 9. The scramble byte XORed with itself is
        // stored as zero, so zero bytes inside a member are covered too.
        for (int k = 0; k < i; ++k)
            m[i].push_back(static_cast<std::uint8_t>(k == 1 ? kScrambleByte : i + k));
    }
    return m;
}

TEST(Archive, TableIsPlainAndMembersFollowScrambledInIndexOrder) {
    std::vector<Bytes> m = SmallMembers();
    Bytes a = PackArchive(m);
    std::size_t total = kTableBytes;
    for (const Bytes& b : m)
        total += b.size();
    // Fatal, because the loop below indexes the archive up to this size.
    ASSERT_EQ(a.size(), total);
    std::size_t offset = kTableBytes;
    for (int i = 0; i < kMemberCount; ++i) {
        EXPECT_EQ(GetU32(a.data() + 4 * i), m[i].size()) << "size of member " << i;
        for (std::size_t k = 0; k < m[i].size(); ++k) {
            ASSERT_EQ(a[offset + k], m[i][k] ^ kScrambleByte) << "member " << i << " byte " << k;
        }
        offset += m[i].size();
    }
}

TEST(Archive, RoundTripKeepsEveryMember) {
    std::vector<Bytes> m = SmallMembers();
    auto back = UnpackArchive(PackArchive(m));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, m);
}

TEST(Archive, OnlyEmptyMembersIsJustTheTable) {
    std::vector<Bytes> m(kMemberCount);
    Bytes a = PackArchive(m);
    EXPECT_EQ(a, Bytes(kTableBytes, 0));
    EXPECT_TRUE(UnpackArchive(a).has_value());
}

TEST(Archive, DamagedArchivesAreRefused) {
    Bytes good = PackArchive(SmallMembers());
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes cut(good.begin(), good.end() - 1);
    Bytes huge = good;
    // Byte 4 * 7 + 3 = 31 is the high byte of a little-endian size, so 7 becomes 0x7F000007.
    huge[4 * 7 + 3] = 0x7F; // member 7 claims 2 GiB
    const Case cases[] = {
        {"empty file", {}},
        {"short table", Bytes(good.begin(), good.begin() + kTableBytes - 1)},
        {"last member cut short", cut},
        {"size past the end", huge},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(UnpackArchive(c.bytes).has_value()) << c.name;
}

TEST(Archive, PackingTheWrongNumberOfMembersThrows) {
    EXPECT_THROW(PackArchive(std::vector<Bytes>(kMemberCount - 1)), std::invalid_argument);
}

TEST(Archive, NamesAreTheFixedTable) {
    EXPECT_EQ(MemberNames()[0], "img/1ボス.png");
    // Shots 01 to 16 fill 89 to 104, so a name added or dropped among them shifts the later
    // checks.
    EXPECT_EQ(MemberNames()[88], "sound/pshot.wav");
    EXPECT_EQ(MemberNames()[89], "sound/shot01.wav");
    EXPECT_EQ(MemberNames()[104], "sound/shot16.wav");
    EXPECT_EQ(MemberNames()[106], "text/01\uFF1A登場人物.txt");
    EXPECT_EQ(MemberNames()[115], "img/魔方陣背景2.png");
}

} // namespace
} // namespace Assets
