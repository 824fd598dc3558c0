/*
 * Checks the replay format in both directions, mostly through memory streams. A file holds the
 * name's length and text, a 64-bit date, u32 difficulty, ship and seed, then a section count and,
 * for each section, a word count and its words, all lowest byte first. Constructing ReplayData
 * reads the header and decides usable; ReadSections has to run before Word can return recorded
 * input. Damaged content makes a replay unusable, while a file that isn't there gives an empty
 * pointer.
 */
#include "game/app/saves/ReplayData.h"

#include <gtest/gtest.h>

#include "tests/game/app/SaveTestSupport.h"
#include "fuzz/MemoryStreams.h"

namespace {

using namespace SaveTest;

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// An empty inner list still adds a section, one without words, so the section count matches the
// outer list.
Qor::InputRecord recordOf(std::initializer_list<std::initializer_list<uint32_t>> sections) {
    Qor::InputRecord record;
    for (auto words : sections)
        record.emplace_back(words.begin(), words.end());
    return record;
}

Bytes replayBytes(const std::wstring& name, int difficulty, int ship, uint32_t seed,
                  const Qor::InputRecord& record) {
    // Both handles refer to one stream: WriteReplay needs the base type, and this one keeps the
    // concrete type so the bytes can be read afterwards.
    auto out = Vesk::MakePtr<Fuzz::MemoryOutStream>();
    Vesk::Ptr<Vesk::OutStream> stream = out;
    Qor::WriteReplay(stream, difficulty, ship, seed, name, 0x0102030405060708ull, record);
    return out->bytes;
}

Vesk::Ptr<Qor::ReplayData> replayOf(const Bytes& bytes) {
    return Vesk::MakePtr<Qor::ReplayData>(
        Vesk::Ptr<Vesk::InStream>(Vesk::MakePtr<Fuzz::MemoryInStream>(bytes)));
}

// The leading 6 counts bytes: A, B and the terminator take 2 each. The date then starts at 8,
// difficulty at 16, ship at 20, seed at 24 and the section count at 28, offsets that the tests
// below rely on.
const Bytes kGolden = {
    6,    0,    'A',  0,    'B',  0,    0,    0,                   // name
    8,    7,    6,    5,    4,    3,    2,    1,                   // date
    2,    0,    0,    0,                                           // difficulty HARD
    1,    0,    0,    0,                                           // ship
    0x78, 0x56, 0x34, 0x12,                                        // seed
    3,    0,    0,    0,                                           // sections
    2,    0,    0,    0,    0x11, 0,    0,    0,    0x7F, 0, 0, 0, // two words
    0,    0,    0,    0,                                           // none
    1,    0,    0,    0,    0x44, 0x33, 0x22, 0x11,                // one word
};

TEST(ReplayDataTest, FileIsWrittenByteForByte) {
    Qor::InputRecord record = recordOf({{0x11, 0x7F}, {}, {0x11223344}});
    Bytes bytes = replayBytes(L"AB", 2, 1, 0x12345678, record);
    EXPECT_EQ(bytes, kGolden);
    // 2 + n + 8 + 4 * 4 + sum of (4 + 4k)
    EXPECT_EQ(bytes.size(), 2u + 6 + 8 + 16 + (4 + 8) + 4 + (4 + 4));
    // An empty name still has its terminator, so its length is 2. With a section count of 0 at the
    // end, the file comes to 28 bytes.
    EXPECT_EQ(replayBytes(L"", 0, 0, 0, {}), (Bytes{2, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0,
                                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ReplayDataTest, HeaderFirstThenSections) {
    auto replay = replayOf(kGolden);
    EXPECT_TRUE(replay->usable);
    EXPECT_EQ(replay->name, L"AB");
    EXPECT_EQ(replay->date, 0x0102030405060708ull);
    EXPECT_EQ(replay->difficulty, 2u);
    EXPECT_EQ(replay->ship, 1u);
    EXPECT_EQ(replay->seed, 0x12345678u);
    EXPECT_FALSE(replay->sectionsRead);
    // The constructor has already judged the sections for usable, yet it leaves the stream here,
    // where ReadSections starts.
    EXPECT_EQ(replay->stream->Tell(), 28u); // just after the header
    EXPECT_EQ(replay->sections.Count(), 0u);

    replay->ReadSections();
    EXPECT_TRUE(replay->sectionsRead);
    ASSERT_EQ(replay->sections.Count(), 3u);
    EXPECT_FALSE(replay->sections[1]);
    ASSERT_EQ(replay->sections[0].Count(), 2u);
    EXPECT_EQ(replay->sections[0][1], 0x7Fu);
    EXPECT_EQ(replay->Word(2, 0), 0x11223344u);
    // Past the last word of a section, in an empty section or past the last section, Word gives 0
    // instead of reading out of range.
    EXPECT_EQ(replay->Word(2, 1), 0u);
    EXPECT_EQ(replay->Word(1, 0), 0u);
    EXPECT_EQ(replay->Word(3, 0), 0u);
}

// Slots count from 0 but file names from 01, so slot 9 is the first whose number fills both
// digits.
TEST(ReplayDataTest, SlotFileNames) {
    EXPECT_EQ(Qor::ReplayFileName(0), L"replay/rep_01.dat");
    EXPECT_EQ(Qor::ReplayFileName(9), L"replay/rep_10.dat");
    EXPECT_EQ(Qor::ReplayFileName(10), L"replay/rep_11.dat");
    EXPECT_EQ(Qor::ReplayFileName(59), L"replay/rep_60.dat");
}

TEST(ReplayDataTest, DamagedFilesAreUnusableAndReadSafely) {
    // These 28 bytes are a valid header, so only the sections added to them decide the result.
    Bytes head(kGolden.begin(), kGolden.begin() + 28);
    auto withSections = [&](const Bytes& sections) {
        Bytes b = head;
        append(b, sections);
        return b;
    };
    // Overwrites one u32 of the valid file, lowest byte first: offset 16 is the difficulty and 20
    // the ship.
    auto withField = [&](size_t at, uint32_t value) {
        Bytes b = kGolden;
        for (int k = 0; k < 4; ++k)
            b[at + k] = uint8_t(value >> (8 * k));
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        bool usable;
    };
    // One to three sections are accepted. In the wrapping case, 0x40000001 words of 4 bytes come
    // to 0x100000004, which is just 4 in a u32, so the count has to be checked without that
    // multiplication wrapping.
    const Case cases[] = {
        {"difficulty 3", withField(16, 3), false},
        {"difficulty 7", withField(16, 7), false},
        {"difficulty -1", withField(16, 0xFFFFFFFFu), false},
        {"ship 3", withField(20, 3), false},
        {"no sections", withSections({0, 0, 0, 0}), false},
        {"four sections",
         withSections({4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"huge section count", withSections({0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"words past the end", withSections({1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}),
         false},
        {"huge word count", withSections({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F}), false},
        {"word count that wraps in u32", withSections({1, 0, 0, 0, 0x01, 0, 0, 0x40}), false},
        {"name count 0xFFFF", {0xFF, 0xFF, 0, 0}, false},
        {"one section", withSections({1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}), true},
    };
    for (const Case& c : cases) {
        auto replay = replayOf(c.file);
        EXPECT_EQ(replay->usable, c.usable) << c.name;
        // Called on unusable replays too, since ReadSections must stay within bounds whatever the
        // counts claim.
        replay->ReadSections();
        EXPECT_LE(replay->sections.Count(), 3u) << c.name;
        for (auto& section : replay->sections)
            EXPECT_LE(section.Count(), 3u) << c.name;
    }
    // Every shorter prefix of the 56 bytes must be unusable. Below 28 the header is incomplete and
    // the name must stay empty, even when its own 8 bytes are present, as with a cut at 20.
    for (size_t cut = 0; cut < kGolden.size(); ++cut) {
        auto replay = replayOf(Bytes(kGolden.begin(), kGolden.begin() + cut));
        EXPECT_FALSE(replay->usable) << "cut at " << cut;
        replay->ReadSections();
        if (cut < 28) {
            EXPECT_EQ(replay->name, L"") << "cut at " << cut;
        }
    }
}

TEST(ReplayDataTest, SectionsMissingFromTheFilePlayEmptyWords) {
    // Only two sections are written. The replay is still usable, and section 2 reads as zeros.
    auto replay = replayOf(replayBytes(L"X", 0, 0, 1, recordOf({{1, 2}, {3}})));
    EXPECT_TRUE(replay->usable);
    replay->ReadSections();
    EXPECT_EQ(replay->Word(1, 0), 3u);
    EXPECT_EQ(replay->Word(2, 0), 0u);
}

class ReplayFileTest : public ScratchTest {};

TEST_F(ReplayFileTest, SavedRunLoadsBack) {
    // SaveReplay doesn't create the folder, so it has to exist first.
    fs::create_directory(dir / "replay");
    Qor::InputRecord record = recordOf({{1, 2, 3}, {4}, {}});
    std::wstring file = path("replay/rep_05.dat");
    ASSERT_TRUE(Qor::SaveReplay(file.c_str(), 1, 2, 99, L"ZZ", 5, record));
    auto replay = Qor::OpenReplay(file.c_str());
    ASSERT_TRUE(replay);
    EXPECT_TRUE(replay->usable);
    EXPECT_EQ(replay->name, L"ZZ");
    replay->ReadSections();
    EXPECT_EQ(replay->Word(0, 2), 3u);
    EXPECT_FALSE(replay->sections[2]);
}

// Both failures come back as a false result or an empty pointer, with no report, so the caller can
// carry on.
TEST_F(ReplayFileTest, MissingFolderOrFileIsNotFatal) {
    Qor::InputRecord record = recordOf({{1}, {}, {}});
    EXPECT_FALSE(Qor::SaveReplay(path("replay/rep_01.dat").c_str(), 0, 0, 0, L"A", 0, record));
    EXPECT_FALSE(fs::exists(dir / "replay"));
    EXPECT_FALSE(Qor::OpenReplay(path("replay/rep_01.dat").c_str()));
    EXPECT_TRUE(Reports().empty());
}

} // namespace
