// The high-score table of score.dat, the stored string shared with the replay files, and the
// small file helpers of the save files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"

namespace Qor {

constexpr int kScoreDifficulties = 4; // the fourth is in the file but never played
constexpr int kScoreShips = 3;
constexpr int kScoreRanks = 9;
constexpr int kScoreEntries = kScoreDifficulties * kScoreShips * kScoreRanks;
// Longest stored string the readers take, NUL included.
constexpr uint32_t kStoredStringMaxBytes = 2048;

constexpr wchar_t kScoreFileName[] = L"score.dat";
constexpr wchar_t kScoreSaveFailedText[] = L"スコアを保存できませんでした。";

struct ScoreData {
    // Entry of (difficulty, ship, rank); rank 0 is the best.
    static int Index(int difficulty, int ship, int rank) {
        return (difficulty * kScoreShips + ship) * kScoreRanks + rank;
    }

    ScoreData() = default;
    // A damaged stream gives the empty record.
    explicit ScoreData(Vesk::Ptr<Vesk::InStream, 0> in);

    // False when the stream is damaged (short, or a bad stored string); the record is then empty.
    bool Read(Vesk::InStream& in);
    void Write(Vesk::Ptr<Vesk::OutStream> out) const;
    std::vector<uint8_t> ToBytes() const;

    // Places the result at the first rank with a lower score, stamped with the local time.
    void Insert(uint32_t newScore, std::wstring newName, int difficulty, int ship);
    // Whether Insert would place the score: it must beat the ninth.
    bool Ranks(uint32_t newScore, int difficulty, int ship) const;
    // The best score of a table as the play screen counts it (at most 2^31 - 1).
    int32_t HighScore(int difficulty, int ship) const;

    bool operator==(const ScoreData&) const = default;

    std::wstring name[kScoreEntries];
    uint64_t date[kScoreEntries] = {}; // local FILETIME; 0 shows no date
    uint32_t score[kScoreEntries] = {};
};

// One stored string: u16 byte count, then UTF-16LE up to the first NUL. False when the count
// is odd or above kStoredStringMaxBytes, or the stream ends early.
bool ReadString(Vesk::InStream& in, std::wstring& out);
// Appends the stored form of text (up to its first NUL, at most kStoredStringMaxBytes).
void AppendString(std::vector<uint8_t>& out, std::wstring_view text);

// Now, as a FILETIME in local time.
uint64_t GetLocalFileTime();
// The entry exists and is not a folder.
bool FileExists(const wchar_t* path);

// The table of path, or the empty one when the file is missing or damaged. writable is false
// when the file exists but cannot be opened: the table must then not be written this session.
Vesk::Ptr<ScoreData> LoadScoreData(bool* writable = nullptr, const wchar_t* path = kScoreFileName);
// Replaces the file atomically; false (old file intact) when anything failed.
bool SaveScoreData(const ScoreData& data, const wchar_t* path = kScoreFileName);

} // namespace Qor
