/*
 * Writes a run as one block of little-endian fields and reads it back in two stages. The stored
 * order is name, date, difficulty, ship, seed and section count, then a word count and the words
 * of each section. The constructor reads the header and checks the section sizes by seeking past
 * the words. ReadSections later returns to the remembered headerEnd and loads the words, which
 * Word then looks up. Both stages move the position of the one kept stream.
 */
#include "game/app/saves/ReplayData.h"

#include <climits>

#include "framework/core/FileInStream.h"
#include "game/app/data/AtomicFileOutStream.h"
#include "game/app/data/LittleEndian.h"
#include "game/app/saves/ScoreData.h"

namespace Qor {

namespace {

constexpr uint32_t kMaxSelection = 2; // difficulty and ship are 0..2

uint32_t bytesLeft(Vesk::InStream& in) {
    uint32_t size = in.GetSize(), at = in.Tell();
    // Compared before subtracting, so a position at or past the end gives 0 instead of wrapping to
    // a huge count.
    return at < size ? size - at : 0;
}

// The word count of the next section, when its words fit in the rest of the stream (and in
// one relative seek).
bool readWordCount(Vesk::InStream& in, uint32_t& count) {
    if (!ReadLe32(in, count)) return false;
    // Widened first: a count of 0x40000000 times 4 would be 0 in 32 bits and pass the checks
    // below.
    uint64_t bytes = uint64_t(count) * 4;
    return bytes <= bytesLeft(in) && bytes <= uint64_t(INT32_MAX);
}

} // namespace

std::wstring ReplayFileName(int slot) {
    int n = slot + 1;
    std::wstring name = L"replay/rep_";
    // Slot 8 gives n = 9 and the digits 09; slot 59 gives 60.
    name += wchar_t(L'0' + n / 10 % 10);
    name += wchar_t(L'0' + n % 10);
    name += L".dat";
    return name;
}

void WriteReplay(Vesk::Ptr<Vesk::OutStream>& out, int difficulty, int ship, uint32_t seed,
                 std::wstring name, uint64_t date, const InputRecord& record) {
    if (!out || !out->IsOpen()) return;
    std::vector<uint8_t> bytes;
    AppendString(bytes, name);
    AppendLe64(bytes, date);
    AppendLe32(bytes, uint32_t(difficulty));
    AppendLe32(bytes, uint32_t(ship));
    AppendLe32(bytes, seed);
    AppendLe32(bytes, uint32_t(record.size()));
    for (const InputSection& section : record) {
        AppendLe32(bytes, uint32_t(section.size()));
        for (uint32_t word : section)
            AppendLe32(bytes, word);
    }
    // The whole record goes out in a single write, after every field has been appended in the
    // order the reader expects.
    out->Write(bytes.data(), uint32_t(bytes.size()));
}

ReplayData::ReplayData(Vesk::Ptr<Vesk::InStream> in) : stream(std::move(in)) {
    if (!stream) return;
    Vesk::InStream& s = *stream;
    bool header = ReadString(s, name) && ReadLe64(s, date) && ReadLe32(s, difficulty) &&
                  ReadLe32(s, ship) && ReadLe32(s, seed);
    if (!header) {
        name.clear();
        date = difficulty = ship = seed = 0;
        // headerEnd is still 0 here, which ReadSections takes to mean that there is nothing to
        // read.
        return;
    }
    headerEnd = s.Tell();
    usable = difficulty <= kMaxSelection && ship <= kMaxSelection && checkSections();
    // The check has moved the stream, so it is put back to the section count whatever the result.
    s.Seek(int32_t(headerEnd), Vesk::kSeekBegin);
}

bool ReplayData::checkSections() {
    Vesk::InStream& s = *stream;
    uint32_t count;
    if (!ReadLe32(s, count) || count < 1 || count > kReplayMaxSections) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t words;
        if (!readWordCount(s, words)) return false;
        // The cast keeps its value because readWordCount has already held the byte count to
        // INT32_MAX.
        if (!s.Seek(int32_t(words * 4), Vesk::kSeekCurrent)) return false;
    }
    return true;
}

void ReplayData::ReadSections() {
    sectionsRead = true;
    sections = Vesk::Array<Vesk::Array<uint32_t>>();
    if (!stream || headerEnd == 0 || !stream->Seek(int32_t(headerEnd), Vesk::kSeekBegin)) return;
    Vesk::InStream& s = *stream;
    uint32_t count;
    if (!ReadLe32(s, count)) return;
    // This method does not look at usable, so the count is capped again before it sizes the array.
    if (count > kReplayMaxSections) count = kReplayMaxSections;
    sections = Vesk::MakeArray<Vesk::Array<uint32_t>>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t words;
        // A section's start depends on the sizes before it, so a bad count ends the reading.
        // Sections already loaded are kept and the rest stay empty.
        if (!readWordCount(s, words)) return;
        if (words == 0) continue;
        Vesk::Array<uint32_t> section = Vesk::MakeArray<uint32_t>(words);
        if (!section) return;
        // Read in place, then each word from its own four bytes.
        auto* bytes = reinterpret_cast<uint8_t*>(section.Get());
        if (s.Read(bytes, words * 4) != words * 4) return;
        for (uint32_t k = 0; k < words; ++k)
            section[k] = LoadLe32(bytes + 4 * k);
        sections[i] = std::move(section);
    }
}

uint32_t ReplayData::Word(uint32_t section, uint32_t step) const {
    if (section >= sections.Count()) return 0;
    const Vesk::Array<uint32_t>& words = sections[section];
    return step < words.Count() ? words[step] : 0;
}

Vesk::Ptr<ReplayData> OpenReplay(const wchar_t* path) {
    if (!FileExists(path)) return Vesk::Ptr<ReplayData>();
    Vesk::Ptr<Vesk::InStream> file = Vesk::MakePtr<Vesk::FileInStream>(path);
    if (!file->IsOpen()) return Vesk::Ptr<ReplayData>();
    // A damaged file still gives a ReplayData; callers tell it apart by its usable flag.
    return Vesk::MakePtr<ReplayData>(file);
}

bool SaveReplay(const wchar_t* path, int difficulty, int ship, uint32_t seed,
                const std::wstring& name, uint64_t date, const InputRecord& record) {
    auto file = Vesk::MakePtr<AtomicFileOutStream>(path);
    Vesk::Ptr<Vesk::OutStream> out = file;
    WriteReplay(out, difficulty, ship, seed, name, date, record);
    // Both handles refer to one stream, and file keeps the derived type that Commit needs.
    // WriteReplay returns nothing, so a failed open or write shows only in this result.
    return file->Commit();
}

} // namespace Qor
