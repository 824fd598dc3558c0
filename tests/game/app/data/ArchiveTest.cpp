/*
 * Builds small data.dat archives, writes them to temporary folders and checks how ArcDirectory and
 * ArcInStream read them back. An archive is a table of little-endian u32 sizes, one for each
 * member, followed by the member bytes in order, XORed with the scramble byte. No offsets are
 * stored; they follow from the sizes before them. ArchiveTest shares one archive and the
 * process-wide directory, which needs the right current directory when it is first asked for.
 * DamagedArchiveTest builds its own directories, mostly from files that are missing, short or cut
 * after opening.
 */
#include "game/app/data/ArcDirectory.h"
#include "game/app/data/ArcInStream.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include "tests/game/app/SaveTestSupport.h"

namespace {

using namespace SaveTest;

// Member sizes of the test archive; every other member is empty.
const std::map<int, uint32_t> kSizes = {{0, 100}, {1, 0}, {2, 37}, {115, 5}};

// The sum is cut to eight bits: byte 0 of member 2 is 63 and byte 1 is 70. Neighbouring bytes
// always differ, so a read that starts one byte off gives other values.
uint8_t plainByte(int member, uint32_t i) {
    return uint8_t(member * 31 + i * 7 + 1);
}

Bytes member(int index) {
    Bytes b;
    auto it = kSizes.find(index);
    for (uint32_t i = 0; it != kSizes.end() && i < it->second; ++i)
        b.push_back(plainByte(index, i));
    return b;
}

// Writes each size lowest byte first, so 100 becomes 64 00 00 00 in hex. Sizes left out count as
// zero, and the table still has an entry for every member, 464 bytes in all.
Bytes tableOf(const std::vector<uint32_t>& sizes) {
    Bytes b;
    for (int i = 0; i < Qor::kArcMemberCount; ++i) {
        uint32_t s = i < int(sizes.size()) ? sizes[i] : 0;
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(s >> (8 * k)));
    }
    return b;
}

// The table stays plain and only member bytes are XORed. The whole comes to 464 + 100 + 37 + 5 =
// 606 bytes.
Bytes archive() {
    std::vector<uint32_t> sizes(Qor::kArcMemberCount, 0);
    for (auto [i, s] : kSizes)
        sizes[i] = s;
    Bytes b = tableOf(sizes);
    for (int i = 0; i < Qor::kArcMemberCount; ++i)
        for (uint8_t c : member(i))
            b.push_back(c ^ Qor::kArcScrambleByte);
    return b;
}

// Stops when Read returns 0, which marks the end of the member. The chunk must not exceed the 4096
// bytes of buf; with 16, a 100-byte member takes six full reads and one of 4.
Bytes readAll(Vesk::InStream& in, uint32_t chunk = 4096) {
    Bytes out;
    uint8_t buf[4096];
    while (uint32_t n = in.Read(buf, chunk))
        out.insert(out.end(), buf, buf + n);
    return out;
}

// The process's directory is built once, from the archive in the current directory.
class ArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder() = fs::temp_directory_path() / ("karvelle-arc-" + std::to_string(::getpid()));
        fs::create_directories(folder());
        WriteAll(folder() / "data.dat", archive());
    }
    static void TearDownTestSuite() { fs::remove_all(folder()); }
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(folder());
    }
    void TearDown() override { fs::current_path(previous); }

    static fs::path& folder() {
        static fs::path f;
        return f;
    }
    fs::path previous;
};

TEST_F(ArchiveTest, MembersStartAfterTheTableAndReadDescrambled) {
    // With a scramble byte of zero the stored and plain bytes would be equal, and the reads below
    // would pass without any descrambling.
    static_assert(Qor::kArcScrambleByte != 0);
    Qor::ArcDirectory& dir = Qor::ArcDirectory::GetInstance();
    EXPECT_EQ(dir.GetOffset(0), 464u);
    // Member 0 fills 464 to 563 and member 1 is empty, so member 2 starts at 564. Its 37 bytes
    // then put member 115 at 601, as the members between them are empty.
    EXPECT_EQ(dir.GetOffset(2), 564u);
    EXPECT_EQ(dir.GetOffset(115), 601u);
    for (int index : {0, 2, 115}) {
        Qor::ArcInStream in(Qor::ArcDirectory::MemberName(index));
        EXPECT_EQ(in.GetSize(), member(index).size()) << index;
        EXPECT_EQ(readAll(in, 16), member(index)) << index;
    }
}

TEST_F(ArchiveTest, NamesMatchExactly) {
    Qor::ArcDirectory& dir = Qor::ArcDirectory::GetInstance();
    // The round trip through every index also shows that no two members share a name.
    for (int i = 0; i < Qor::kArcMemberCount; ++i)
        EXPECT_EQ(dir.Find(Qor::ArcDirectory::MemberName(i)), i);
    EXPECT_EQ(dir.Find(L"text/02：Stage1.txt"), 107);
    EXPECT_EQ(dir.Find(L"sound/shot16.wav"), 104);
    // Half-width colon, other case, missing folder: not members, so member 0.
    for (const wchar_t* name : {L"text/02:Stage1.txt", L"IMG/Marker.png", L"Marker.png", L""})
        EXPECT_EQ(dir.Find(name), 0) << WideText::ToUtf8(name);
    Qor::ArcInStream unknown(L"img/none.png");
    EXPECT_EQ(readAll(unknown), member(0));
}

TEST_F(ArchiveTest, EmptyMember) {
    Qor::ArcInStream in(L"img/2ボス.png");
    uint8_t buf[8] = {};
    EXPECT_EQ(in.GetSize(), 0u);
    EXPECT_EQ(in.Read(buf, 8), 0u);
    // With a size of 0 the start and the end are the same position, so seeking to the end works
    // while one byte further is refused.
    EXPECT_TRUE(in.Seek(0, Vesk::kSeekEnd));
    EXPECT_FALSE(in.Seek(1, Vesk::kSeekBegin));
    EXPECT_TRUE(in.IsOpen());
}

TEST_F(ArchiveTest, ReadsAndSeeksStayInsideTheMember) {
    Qor::ArcInStream in(L"img/1ボス.png");
    uint8_t buf[4096];
    EXPECT_EQ(in.Read(buf, 4096), 100u);
    EXPECT_EQ(in.Read(buf, 4096), 0u);

    // Each case first seeks to from, then makes the seek under test; at is the position expected
    // afterwards. A refused seek must leave the position at from.
    struct Case {
        const char* name;
        uint32_t from;
        int32_t offset;
        int origin;
        bool ok;
        uint32_t at;
    };
    // 50 + INT32_MAX doesn't fit in an i32, so a target computed in that type would overflow
    // before it could be checked against the size.
    const Case cases[] = {
        {"back from the start", 0, -1, Vesk::kSeekCurrent, false, 0},
        {"past the end", 50, 1, Vesk::kSeekEnd, false, 50},
        {"onto the end", 0, 100, Vesk::kSeekBegin, true, 100},
        {"end origin", 0, 0, Vesk::kSeekEnd, true, 100},
        {"back from the end", 0, -10, Vesk::kSeekEnd, true, 90},
        {"forward", 40, 20, Vesk::kSeekCurrent, true, 60},
        {"lowest i32", 50, INT32_MIN, Vesk::kSeekCurrent, false, 50},
        {"highest i32", 50, INT32_MAX, Vesk::kSeekCurrent, false, 50},
        {"unknown origin", 50, 0, 3, false, 50},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(in.Seek(int32_t(c.from), Vesk::kSeekBegin)) << c.name;
        EXPECT_EQ(in.Seek(c.offset, c.origin), c.ok) << c.name;
        EXPECT_EQ(in.Tell(), c.at) << c.name;
        // Reading on to the end shows that the data really comes from the position Tell gives, not
        // just that the number is right.
        const Bytes all = member(0);
        Bytes rest(all.begin() + c.at, all.end());
        EXPECT_EQ(readAll(in), rest) << c.name;
    }
}

TEST_F(ArchiveTest, StreamsOnOneMemberKeepTheirOwnPositions) {
    auto a = Vesk::MakePtr<Qor::ArcInStream>(L"img/Barrier.png");
    auto b = Vesk::MakePtr<Qor::ArcInStream, 1>(L"img/Barrier.png");
    uint8_t x[10], y[5];
    ASSERT_EQ(a->Read(x, 10), 10u);
    ASSERT_EQ(b->Read(y, 5), 5u);
    ASSERT_EQ(a->Read(x, 10), 10u);
    EXPECT_EQ(a->Tell(), 20u);
    EXPECT_EQ(b->Tell(), 5u);
    // x now holds bytes 10 to 19 of the member, so x[0] is byte 10: the read through b in between
    // didn't move a.
    EXPECT_EQ(x[0], plainByte(2, 10));
    EXPECT_EQ(y[4], plainByte(2, 4));
}

class DamagedArchiveTest : public ScratchTest {};

TEST_F(DamagedArchiveTest, TablesThatDoNotFitTheFileAreRefused) {
    const uint32_t kWraps = 0xFFFFFFFFu;
    struct Case {
        const char* name;
        Bytes file;
        bool damaged;
    };
    Bytes tableOnly = tableOf({});
    // Sizes 3, 0 and 2 need 5 bytes after the table, so 469 bytes are an exact fit and 468 are one
    // short.
    Bytes exact = tableOf({3, 0, 2});
    exact.resize(464 + 5, 0);
    Bytes trailing = exact;
    trailing.resize(600, 7);
    Bytes past = tableOf({3, 0, 2});
    past.resize(464 + 4, 0);
    // 0xFFFFFFFF + 2 is 1 in a u32, which the single byte after the table would satisfy. Only a
    // check that doesn't wrap refuses this table.
    Bytes wrapping = tableOf({kWraps, 2});
    wrapping.resize(464 + 1, 0);
    const Case cases[] = {
        {"empty file", {}, true},
        {"short table", Bytes(463, 0), true},
        {"table only, every member empty", tableOnly, false},
        {"members end at the end", exact, false},
        {"bytes after the last member", trailing, false},
        {"last member one byte past the end", past, true},
        {"sizes whose u32 sum wraps", wrapping, true},
    };
    for (const Case& c : cases) {
        Reports().clear();
        WriteAll(dir / "data.dat", c.file);
        Qor::ArcDirectory d(path("data.dat").c_str());
        if (c.damaged) {
            ASSERT_EQ(Reports().size(), 1u) << c.name;
            EXPECT_EQ(Reports()[0], L"data.datが破損しています。") << c.name;
            for (int i = 0; i < Qor::kArcMemberCount; ++i)
                EXPECT_EQ(d.GetSize(i), 0u) << c.name;
        } else {
            EXPECT_TRUE(Reports().empty()) << c.name;
        }
    }
}

TEST_F(DamagedArchiveTest, MissingArchiveReportsTheSystemText) {
    Qor::ArcDirectory d(path("data.dat").c_str());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find(L"cannot find"), std::wstring::npos);
    EXPECT_EQ(d.GetSize(0), 0u);
}

TEST_F(DamagedArchiveTest, ArchiveCutAfterOpeningReadsOnlyWhatIsThere) {
    WriteAll(dir / "data.dat", archive());
    Qor::ArcDirectory d(path("data.dat").c_str());
    Qor::ArcInStream in(path("data.dat").c_str(), d, 0);
    // The directory still gives member 0 a size of 100, but the file now ends 40 bytes into it.
    fs::resize_file(dir / "data.dat", 464 + 40);
    uint8_t buf[100];
    // The fill value shows how far Read wrote: buf[40] must still hold it.
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    EXPECT_EQ(in.Read(buf, 100), 40u);
    EXPECT_EQ(in.Tell(), 40u);
    const Bytes all = member(0);
    EXPECT_EQ(Bytes(buf, buf + 40), Bytes(all.begin(), all.begin() + 40));
    EXPECT_EQ(buf[40], 0xEE);
    // A stream opened on the cut archive sees members it lacks as empty, never other bytes.
    Qor::ArcInStream later(path("data.dat").c_str(), d, 2);
    // Member 2 starts at 564, past the new end at 504, so none of its 37 bytes are left.
    EXPECT_EQ(later.GetSize(), 0u);
    EXPECT_EQ(later.Read(buf, 100), 0u);
    EXPECT_TRUE(Reports().empty());
}

} // namespace
