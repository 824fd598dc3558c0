/*
 * Keeps ranked results for each difficulty and ship, and converts them to and from a flat layout:
 * all names, then all dates, then all scores. Three parallel arrays hold the entries, and one
 * Index value names the same entry in each, so a change of rank must move all three. LoadScoreData
 * builds the record, Insert places a result in it, and SaveScoreData writes it through a temporary
 * file. The string and file helpers also serve the other save files.
 */
#include "game/app/saves/ScoreData.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "framework/core/FileInStream.h"
#include "framework/core/NormalStaticAllocator.h"
#include "game/app/data/AtomicFileOutStream.h"
#include "game/app/data/LittleEndian.h"
#include "wcharconv.h"

namespace Qor {

namespace {

constexpr uint32_t kDateBytes = kScoreEntries * 8;
constexpr uint32_t kScoreBytes = kScoreEntries * 4;

// Index does no checking of its own, and a bad ship would reach another table: difficulty 0 with
// ship 3 gives entry 27, which is the first of difficulty 1, ship 0.
bool validTable(int difficulty, int ship) {
    return difficulty >= 0 && difficulty < kScoreDifficulties && ship >= 0 && ship < kScoreShips;
}

Vesk::Ptr<ScoreData> makeEmpty() {
    return Vesk::MakePtr<ScoreData, 0, Vesk::NormalStaticAllocator>();
}

} // namespace

bool ReadString(Vesk::InStream& in, std::wstring& out) {
    out.clear();
    uint16_t n;
    if (!ReadLe16(in, n)) return false;
    // A count of 0 is accepted as an empty string, although AppendString stores one as a count of
    // 2 and a NUL.
    if (n == 0) return true;
    // Must come before the read, since the buffer holds exactly kStoredStringMaxBytes. An odd
    // count would leave half a UTF-16 unit.
    if (n > kStoredStringMaxBytes || n % 2 != 0) return false;
    uint8_t buffer[kStoredStringMaxBytes];
    if (in.Read(buffer, n) != n) return false;
    std::u16string units;
    for (uint32_t i = 0; i < n; i += 2) {
        char16_t unit = char16_t(buffer[i] | buffer[i + 1] << 8);
        // Ends the text only: all n bytes have been read by now, so the stream already stands at
        // the next field.
        if (unit == 0) break;
        units += unit;
    }
    out = WideText::FromUtf16(units);
    return true;
}

void AppendString(std::vector<uint8_t>& out, std::wstring_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find(L'\0'));
    std::u16string units = WideText::ToUtf16(text);
    // One unit is reserved for the NUL: 2048 / 2 - 1 = 1023 units of text, stored with a count of
    // (1023 + 1) * 2 = 2048, the largest ReadString takes.
    constexpr size_t kMaxUnits = kStoredStringMaxBytes / 2 - 1;
    if (units.size() > kMaxUnits) {
        size_t keep = kMaxUnits;
        // Never keep half of a surrogate pair.
        if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
        units.resize(keep);
    }
    AppendLe16(out, uint16_t((units.size() + 1) * 2));
    for (char16_t unit : units)
        AppendLe16(out, uint16_t(unit));
    AppendLe16(out, 0);
}

uint64_t GetLocalFileTime() {
    FILETIME utc, local;
    GetSystemTimeAsFileTime(&utc);
    FileTimeToLocalFileTime(&utc, &local);
    return uint64_t(local.dwHighDateTime) << 32 | local.dwLowDateTime;
}

bool FileExists(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ScoreData::ScoreData(Vesk::Ptr<Vesk::InStream, 0> in) {
    if (in) Read(*in);
}

bool ScoreData::Read(Vesk::InStream& in) {
    *this = ScoreData();
    // Filled separately and moved in only when complete, so a stream that ends midway leaves no
    // partial table behind.
    ScoreData record;
    for (std::wstring& n : record.name)
        if (!ReadString(in, n)) return false;
    uint8_t dates[kDateBytes];
    uint8_t scores[kScoreBytes];
    if (in.Read(dates, kDateBytes) != kDateBytes || in.Read(scores, kScoreBytes) != kScoreBytes)
        return false;
    for (int i = 0; i < kScoreEntries; ++i) {
        record.date[i] = LoadLe64(dates + 8 * i);
        record.score[i] = LoadLe32(scores + 4 * i);
    }
    *this = std::move(record);
    return true;
}

std::vector<uint8_t> ScoreData::ToBytes() const {
    std::vector<uint8_t> bytes;
    // Counts four bytes for each name, the size of an empty one; longer names make the vector
    // grow.
    bytes.reserve(kScoreEntries * 4 + kDateBytes + kScoreBytes);
    for (const std::wstring& n : name)
        AppendString(bytes, n);
    for (uint64_t d : date)
        AppendLe64(bytes, d);
    for (uint32_t s : score)
        AppendLe32(bytes, s);
    return bytes;
}

void ScoreData::Write(Vesk::Ptr<Vesk::OutStream> out) const {
    std::vector<uint8_t> bytes = ToBytes();
    out->Write(bytes.data(), uint32_t(bytes.size()));
}

bool ScoreData::Ranks(uint32_t newScore, int difficulty, int ship) const {
    return validTable(difficulty, ship) &&
           newScore > score[Index(difficulty, ship, kScoreRanks - 1)];
}

void ScoreData::Insert(uint32_t newScore, std::wstring newName, int difficulty, int ship) {
    if (!validTable(difficulty, ship)) return;
    int first = Index(difficulty, ship, 0);
    int rank = 0;
    // Equal scores are passed over, so on a tie the older result keeps the better rank. With 900,
    // 700 and 500 at the top, a new 700 gets rank 2, counted from 0.
    while (rank < kScoreRanks && score[first + rank] >= newScore)
        ++rank;
    if (rank == kScoreRanks) return;
    // Runs from the bottom up so that no entry is overwritten before it has moved; the ninth drops
    // out. For rank 6, entry 7 moves to 8, then 6 to 7.
    for (int r = kScoreRanks - 1; r > rank; --r) {
        name[first + r] = std::move(name[first + r - 1]);
        date[first + r] = date[first + r - 1];
        score[first + r] = score[first + r - 1];
    }
    name[first + rank] = std::move(newName);
    date[first + rank] = GetLocalFileTime();
    score[first + rank] = newScore;
}

int32_t ScoreData::HighScore(int difficulty, int ship) const {
    if (!validTable(difficulty, ship)) return 0;
    // Limited while still unsigned, so a stored 3000000000 becomes 2147483647 and not a negative
    // number.
    return int32_t(std::min<uint32_t>(score[Index(difficulty, ship, 0)], INT32_MAX));
}

Vesk::Ptr<ScoreData> LoadScoreData(bool* writable, const wchar_t* path) {
    if (writable) *writable = true;
    if (!FileExists(path)) return makeEmpty();
    Vesk::Ptr<Vesk::InStream> file = Vesk::MakePtr<Vesk::FileInStream>(path);
    if (!file->IsOpen()) {
        if (writable) *writable = false;
        return makeEmpty();
    }
    // A damaged file gives the empty table with writable still true, so a later save may replace
    // it.
    return Vesk::MakePtr<ScoreData, 0, Vesk::NormalStaticAllocator>(file);
}

bool SaveScoreData(const ScoreData& data, const wchar_t* path) {
    auto out = Vesk::MakePtr<AtomicFileOutStream>(path);
    data.Write(out);
    // Write reports nothing, so a failed open or write shows only in the result of Commit.
    return out->Commit();
}

} // namespace Qor
