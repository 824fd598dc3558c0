/*
 * Tests the score table in memory, as bytes and as a file. The byte tests use bytesOf and parse,
 * and check the layout against hand-made bytes: 108 names, then 108 dates, then 108 scores, so the
 * length of a name shifts what follows it. The ranking tests work on one of the twelve tables of
 * nine entries. The last tests load and save in a scratch folder, where a failed load gives the
 * empty table and the writable flag separates a damaged file from an unreadable one.
 */
#include "game/app/saves/ScoreData.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

#include "tests/game/app/SaveTestSupport.h"
#include "tests/platform/PermissionBits.h"
#include "fuzz/MemoryStreams.h"

namespace {

using namespace SaveTest;
using Qor::ScoreData;

// A stored name is a little-endian 16-bit byte count, then UTF-16 text with its NUL counted in.
// The empty name is therefore the count 2 and one zero unit, four bytes.
const Bytes kEmptyName = {2, 0, 0, 0};

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

Bytes bytesOf(const ScoreData& data) {
    auto out = Vesk::MakePtr<Fuzz::MemoryOutStream>();
    data.Write(out);
    return out->bytes;
}

bool parse(const Bytes& bytes, ScoreData& data) {
    Fuzz::MemoryInStream in(bytes);
    return data.Read(in);
}

// The file of a record whose only entry is index 27 (NORMAL, ship 0, rank 0), laid out by hand.
Bytes fileWithEntry27(const Bytes& storedName) {
    Bytes b;
    for (int i = 0; i < 108; ++i)
        append(b, i == 27 ? storedName : kEmptyName);
    // 108 dates of 8 bytes and 108 scores of 4. Entries have fixed places within these blocks, so
    // entry 27 starts at byte 216 of the dates and byte 108 of the scores.
    Bytes dates(864, 0), scores(432, 0);
    const Bytes date = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    std::copy(date.begin(), date.end(), dates.begin() + 27 * 8);
    const Bytes score = {0xD4, 0xC3, 0xB2, 0xA1};
    std::copy(score.begin(), score.end(), scores.begin() + 27 * 4);
    append(b, dates);
    append(b, scores);
    return b;
}

TEST(ScoreDataTest, EmptyTableIs1728Bytes) {
    Bytes expected;
    for (int i = 0; i < 108; ++i)
        append(expected, kEmptyName);
    expected.resize(1728, 0);
    EXPECT_EQ(bytesOf(ScoreData()), expected);
}

TEST(ScoreDataTest, NamesDatesAndScoresAreStoredByteForByte) {
    struct Case {
        const char* name;
        std::wstring text;
        // The count covers the NUL: AB is three units, 6 bytes. U+1D11E is stored as the pair D834
        // DD1E plus the NUL, also 6 bytes, even where wchar_t holds it in one element.
        Bytes stored;
    };
    const Case cases[] = {
        {"empty", L"", {2, 0, 0, 0}},
        {"ASCII", L"AB", {6, 0, 'A', 0, 'B', 0, 0, 0}},
        {"Japanese", L"日本", {6, 0, 0xE5, 0x65, 0x2C, 0x67, 0, 0}},
        {"outside the BMP", L"\U0001D11E", {6, 0, 0x34, 0xD8, 0x1E, 0xDD, 0, 0}},
        {"ten characters", L"ABCDEFGHIJ", {22,  0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0,
                                           'F', 0, 'G', 0, 'H', 0, 'I', 0, 'J', 0, 0,   0}},
    };
    for (const Case& c : cases) {
        ScoreData data;
        int i = ScoreData::Index(1, 0, 0);
        data.name[i] = c.text;
        data.date[i] = 0x0102030405060708ull;
        data.score[i] = 0xA1B2C3D4u;
        Bytes expected = fileWithEntry27(c.stored);
        EXPECT_EQ(bytesOf(data), expected) << c.name;
        ScoreData back;
        ASSERT_TRUE(parse(expected, back)) << c.name;
        EXPECT_TRUE(back == data) << c.name;
    }
}

TEST(ScoreDataTest, FullTableRoundTrips) {
    ScoreData data;
    for (int i = 0; i < Qor::kScoreEntries; ++i) {
        // Ten characters take 2 + 22 = 24 bytes, so the file is 108 * 24 + 1296 = 3888 bytes. The
        // last letter repeats after 26 entries, but dates and scores are all different.
        data.name[i] = L"ABCDEFGHI" + std::wstring(1, wchar_t(L'a' + i % 26));
        data.date[i] = 0x01D0000000000000ull + uint64_t(i);
        data.score[i] = 0xFFFFFFFFu - uint32_t(i);
    }
    Bytes bytes = bytesOf(data);
    EXPECT_EQ(bytes.size(), 3888u);
    ScoreData back;
    ASSERT_TRUE(parse(bytes, back));
    EXPECT_TRUE(back == data);
}

TEST(ScoreDataTest, LongestNames) {
    // Written names are cut to fit the readers' buffer, NUL included.
    ScoreData data;
    data.name[0] = std::wstring(1500, L'x');
    Bytes bytes = bytesOf(data);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 2048);
    ScoreData back;
    ASSERT_TRUE(parse(bytes, back));
    EXPECT_EQ(back.name[0], std::wstring(1023, L'x'));

    // A cut never splits a surrogate pair.
    data.name[0] = std::wstring(1022, L'x') + L"\U0001D11E";
    // The pair would need text units 1023 and 1024, but the NUL leaves room for only one of them,
    // so the whole pair is dropped and 1022 characters stay.
    ASSERT_TRUE(parse(bytesOf(data), back));
    EXPECT_EQ(back.name[0], std::wstring(1022, L'x'));

    // The readers take a full 2048-byte text without a NUL.
    Bytes noNul = {0x00, 0x08};
    for (int i = 0; i < 1024; ++i)
        append(noNul, {'y', 0});
    Bytes rest = bytesOf(ScoreData());
    noNul.insert(noNul.end(), rest.begin() + 4, rest.end());
    ASSERT_TRUE(parse(noNul, back));
    EXPECT_EQ(back.name[0], std::wstring(1024, L'y'));
}

TEST(ScoreDataTest, DamagedFilesReadAsTheEmptyTable) {
    ScoreData full;
    for (int i = 0; i < Qor::kScoreEntries; ++i) {
        full.name[i] = L"NAME";
        full.date[i] = 1;
        full.score[i] = 7;
    }
    Bytes good = bytesOf(full);
    ScoreData data;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // Filled again before each read, so that old entries would show if a failed Read returned
        // without clearing the table. The cuts run from an empty file to one byte short.
        data = full;
        EXPECT_FALSE(parse(Bytes(good.begin(), good.begin() + cut), data)) << "cut at " << cut;
        ASSERT_TRUE(data == ScoreData()) << "cut at " << cut;
    }

    Bytes tail = bytesOf(ScoreData());
    tail.erase(tail.begin(), tail.begin() + 4);
    struct Case {
        const char* name;
        Bytes firstString;
        bool ok;
        std::wstring text;
    };
    // These bytes replace the first name. The odd count is refused although its three bytes are
    // present. A count of 0 has no NUL and still reads as the empty name. In the last case the
    // text ends at the NUL, yet all 6 bytes must be consumed, or the second name would be read
    // from the 'B'.
    const Case cases[] = {
        {"count 0xFFFF", {0xFF, 0xFF}, false, L""},
        {"count 2050", {0x02, 0x08}, false, L""},
        {"odd count", {3, 0, 'A', 0, 0}, false, L""},
        {"count 0", {0, 0}, true, L""},
        {"text after the NUL", {6, 0, 'A', 0, 0, 0, 'B', 0}, true, L"A"},
    };
    for (const Case& c : cases) {
        Bytes file = c.firstString;
        append(file, tail);
        data = full;
        EXPECT_EQ(parse(file, data), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(data.name[0], c.text) << c.name;
        else
            EXPECT_TRUE(data == ScoreData()) << c.name;
    }
}

TEST(ScoreDataTest, InsertRanksBelowEqualScores) {
    // Fills difficulty 0, ship 2 from rank 0 down. Name and date are made from the score, 900
    // giving N900 and date 900, so a shifted entry can be followed in all three fields.
    auto table = [](std::initializer_list<uint32_t> scores) {
        ScoreData data;
        int r = 0;
        for (uint32_t s : scores) {
            int i = ScoreData::Index(0, 2, r++);
            data.score[i] = s;
            data.name[i] = L"N" + std::to_wstring(s);
            data.date[i] = s;
        }
        return data;
    };
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> before;
        uint32_t score;
        int rank; // -1: does not enter
    };
    // 550 takes rank 4 from 500 and pushes 100 off the end, while a new 500 goes below its equal,
    // to rank 5. The same rule keeps 0 out of an empty table, whose entries already score 0.
    const Case cases[] = {
        {"above the old fifth", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 550, 4},
        {"equal goes below", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 500, 5},
        {"equal to the ninth", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 100, -1},
        {"above the ninth", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 101, 8},
        {"best", {900, 800, 700, 600, 500, 400, 300, 200, 100}, 0xFFFFFFFFu, 0},
        {"zero table takes 1", {}, 1, 0},
        {"zero never enters", {}, 0, -1},
    };
    for (const Case& c : cases) {
        ScoreData data = table(c.before);
        const ScoreData old = data;
        EXPECT_EQ(data.Ranks(c.score, 0, 2), c.rank >= 0) << c.name;
        uint64_t before = Qor::GetLocalFileTime();
        data.Insert(c.score, L"NEW", 0, 2);
        if (c.rank < 0) {
            EXPECT_TRUE(data == old) << c.name;
            continue;
        }
        for (int r = 0; r < 9; ++r) {
            int i = ScoreData::Index(0, 2, r);
            // Entries above the new rank stay, and those below come from one rank higher: after an
            // insert at rank 5, rank 6 holds the old rank 5. At the new rank itself this index
            // isn't used, which matters for rank 0, where r - 1 is -1.
            int from = ScoreData::Index(0, 2, r < c.rank ? r : r - 1);
            if (r == c.rank) {
                EXPECT_EQ(data.score[i], c.score) << c.name;
                EXPECT_EQ(data.name[i], L"NEW") << c.name;
                EXPECT_GE(data.date[i], before) << c.name;
                EXPECT_LE(data.date[i], Qor::GetLocalFileTime()) << c.name;
            } else {
                EXPECT_EQ(data.score[i], old.score[from]) << c.name << " rank " << r;
                EXPECT_EQ(data.name[i], old.name[from]) << c.name << " rank " << r;
                EXPECT_EQ(data.date[i], old.date[from]) << c.name << " rank " << r;
            }
        }
        // Only this table changes.
        ScoreData others = data;
        for (int r = 0; r < 9; ++r) {
            int i = ScoreData::Index(0, 2, r);
            others.name[i] = old.name[i];
            others.date[i] = old.date[i];
            others.score[i] = old.score[i];
        }
        EXPECT_TRUE(others == old) << c.name;
    }
}

TEST(ScoreDataTest, OutOfRangeTablesAreIgnored) {
    ScoreData data;
    // One step past each end of difficulties 0 to 3 and ships 0 to 2. Ship 3 of difficulty 0 would
    // work out as index 27, a real entry of difficulty 1, so a check of the final index alone
    // would miss it.
    for (auto [d, s] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
        data.Insert(10, L"X", d, s);
        EXPECT_FALSE(data.Ranks(10, d, s));
        EXPECT_EQ(data.HighScore(d, s), 0);
    }
    EXPECT_TRUE(data == ScoreData());
}

TEST(ScoreDataTest, HighScoreIsTheBestClampedToI32) {
    ScoreData data;
    // Larger than INT32_MAX, 0x7FFFFFFF, so a plain conversion to a signed 32-bit value would turn
    // negative. The clamp applies to the result; the stored score keeps its value.
    data.score[ScoreData::Index(2, 1, 0)] = 0x80000005u;
    data.score[ScoreData::Index(2, 1, 1)] = 12;
    data.score[ScoreData::Index(2, 2, 0)] = 77;
    EXPECT_EQ(data.HighScore(2, 1), INT32_MAX);
    EXPECT_EQ(data.HighScore(2, 2), 77);
    EXPECT_EQ(data.score[ScoreData::Index(2, 1, 0)], 0x80000005u);
}

class ScoreFileTest : public ScratchTest {};

TEST_F(ScoreFileTest, MissingDamagedAndFolderReadAsEmpty) {
    bool writable = false;
    EXPECT_TRUE(*Qor::LoadScoreData(&writable, path("score.dat").c_str()) == ScoreData());
    EXPECT_TRUE(writable);

    WriteAll(dir / "score.dat", {0xFF, 0xFF, 1, 2, 3});
    writable = false;
    EXPECT_TRUE(*Qor::LoadScoreData(&writable, path("score.dat").c_str()) == ScoreData());
    EXPECT_TRUE(writable);
    EXPECT_EQ(ReadAll(dir / "score.dat"), (Bytes{0xFF, 0xFF, 1, 2, 3}));

    fs::remove(dir / "score.dat");
    fs::create_directory(dir / "score.dat");
    EXPECT_FALSE(Qor::FileExists(path("score.dat").c_str()));
    EXPECT_TRUE(*Qor::LoadScoreData(&writable, path("score.dat").c_str()) == ScoreData());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ScoreFileTest, UnreadableFileIsEmptyAndNotToBeWritten) {
    WriteAll(dir / "score.dat", bytesOf(ScoreData()));
    ::chmod((dir / "score.dat").c_str(), 0);
    TestSupport::PermissionBitsBind bind;
    // The file holds a valid empty table, so the contents can't show whether it was read; the flag
    // does. It starts true so that the load has to clear it.
    bool writable = true;
    EXPECT_TRUE(*Qor::LoadScoreData(&writable, path("score.dat").c_str()) == ScoreData());
    EXPECT_FALSE(writable);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ScoreFileTest, SavedTableLoadsBack) {
    ScoreData data;
    data.Insert(1234, L"日本語ABC", 1, 2);
    ASSERT_TRUE(Qor::SaveScoreData(data, path("score.dat").c_str()));
    EXPECT_TRUE(*Qor::LoadScoreData(nullptr, path("score.dat").c_str()) == data);
    EXPECT_FALSE(fs::exists(dir / "score.dat.tmp"));
}

TEST_F(ScoreFileTest, FailedSaveKeepsTheOldFile) {
    EXPECT_FALSE(Qor::SaveScoreData(ScoreData(), path("missing/score.dat").c_str()));
    // With x inside, score.dat is a folder that isn't empty, and a file can't be renamed over it.
    // The save must fail, leave the folder alone and remove its temporary file.
    fs::create_directories(dir / "score.dat" / "x");
    EXPECT_FALSE(Qor::SaveScoreData(ScoreData(), path("score.dat").c_str()));
    EXPECT_TRUE(fs::is_directory(dir / "score.dat" / "x"));
    EXPECT_FALSE(fs::exists(dir / "score.dat.tmp"));
    EXPECT_TRUE(Reports().empty());
}

} // namespace
