// Seed files for every fuzz target, written with the game's own writers.
#include "FuzzEntries.h"
#include "MemoryStreams.h"
#include "game/app/data/ArcFormat.h"
#include "game/app/data/LittleEndian.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/saves/ScoreData.h"
#include "tests/platform/PngFixture.h"
#include "tests/framework/game/sound/SoundFixtures.h"

namespace Fuzz {

namespace {

using Bytes = std::vector<uint8_t>;

// Lays out the size table, the member bodies in index order, then ops. Members not listed get size
// 0, and an index listed twice keeps its last size.
Bytes archive(const std::vector<std::pair<int, uint32_t>>& members, const Bytes& ops) {
    uint32_t sizes[Qor::kArcMemberCount] = {};
    for (auto [index, size] : members)
        sizes[index] = size;
    Bytes b;
    for (uint32_t s : sizes)
        Qor::AppendLe32(b, s);
    // Byte k of member i is i + k modulo 256 before scrambling, so byte 3 of member 2 is 5 and
    // neighbouring members differ.
    for (int i = 0; i < Qor::kArcMemberCount; ++i)
        for (uint32_t k = 0; k < sizes[i]; ++k)
            b.push_back(uint8_t(i + k) ^ Qor::kArcScrambleByte);
    b.insert(b.end(), ops.begin(), ops.end());
    return b;
}

// Drops only the NUL the compiler appends; NULs written inside the literal stay, which the UTF-16
// text needs.
template <size_t N> Bytes text(const char (&bytes)[N]) {
    return Bytes(bytes, bytes + N - 1);
}

Bytes scoreFile(const Qor::ScoreData& data) {
    return data.ToBytes();
}

Bytes replayFile(const std::wstring& name, int difficulty, const Qor::InputRecord& record) {
    auto out = Vesk::MakePtr<MemoryOutStream>();
    // Both pointers share one object: the writer fills it through the base type, and the bytes are
    // read back through out.
    Vesk::Ptr<Vesk::OutStream> stream = out;
    Qor::WriteReplay(stream, difficulty, 1, 0xC0FFEE, name, 0x01D9A0B0C0D0E0F0ull, record);
    return out->bytes;
}

Qor::InputRecord record(std::initializer_list<uint32_t> lengths) {
    Qor::InputRecord r;
    for (uint32_t n : lengths) {
        Qor::InputSection s;
        // Gives 0, 37, 74, 111, 20 and so on, each below 128. A length of 0 makes an empty
        // section.
        for (uint32_t k = 0; k < n; ++k)
            s.push_back((k * 37) & 0x7F);
        r.push_back(std::move(s));
    }
    return r;
}

} // namespace

// The keys must match those of Entries, since they also name the corpus folders.
std::map<std::string, std::vector<Bytes>> Seeds() {
    std::map<std::string, std::vector<Bytes>> seeds;
    seeds["arc"] = {
        archive({}, {}),
        archive({{0, 100}, {1, 0}, {2, 37}, {115, 5}},
                {0, 0, 10, 0, 0, 0, 2, 2, 0xF6, 0xFF, 0xFF, 0xFF, 115, 1, 3, 0, 0, 0}),
        archive({{5, 3000}, {67, 17}}, {5, 5, 0, 1, 0, 0, 67, 0x42, 0xFF, 0xFF, 0xFF, 0x7F}),
    };
    Qor::ScoreData empty, some, full;
    some.Insert(550, L"ABCDEFGHIJ", 1, 0);
    some.Insert(100, L"日本", 2, 2);
    // Fills the arrays directly instead of through Insert, with each entry distinct: entry 2 is
    // NAME2 with score 999998.
    for (int i = 0; i < Qor::kScoreEntries; ++i) {
        full.name[i] = L"NAME" + std::to_wstring(i);
        full.date[i] = 0x01D9000000000000ull + uint64_t(i);
        full.score[i] = uint32_t(1000000 - i);
    }
    seeds["score"] = {scoreFile(empty), scoreFile(some), scoreFile(full)};
    // Raw flag bytes; for the empty file MusicRoomFile expects each flag to read as 0.
    seeds["score2"] = {{}, {1, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1}};
    seeds["replay"] = {
        replayFile(L"AB", 2, record({2, 0, 1})),
        replayFile(L"", 0, record({300, 120, 0})),
        replayFile(L"ABCDEFGHIJ", 1, record({1})),
    };
    seeds["png"] = {
        PngFixture::Encode({0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF00FF00}, 2, 2),
        PngFixture::Encode(std::vector<uint32_t>(64 * 3, 0xFFC08040), 64, 3, PNG_FORMAT_BGR),
        PngFixture::EncodeIndexed({0, 1, 2, 1}, {0xFF000000, 0x80FF0000, 0x0000FF00}, 2, 2),
    };
    std::vector<uint8_t> pcm = soundtest::Pattern(4000);
    // A WAVE file begins with R, 0x52, which is even, so the fuzz entry picks no loop point for
    // these; a changed first byte can. The second seed takes the fact branch of the header reader.
    seeds["wav"] = {
        soundtest::MakeWave({}, pcm),
        soundtest::MakeWave({.channels = 1, .rate = 22050, .bits = 8, .fact = true}, pcm),
        soundtest::MakeWave({.trailingBytes = 12}, pcm),
    };
    // An Ogg file begins with O, 0x4F, which is odd, so these are decoded with 79 as the loop
    // point.
    seeds["ogg"] = {
        soundtest::EncodeVorbis(soundtest::Sweep(2, 44100, 4410), 2, 44100),
        soundtest::EncodeVorbis(soundtest::Sweep(1, 22050, 2000), 1, 22050),
    };
    // The last text is split after the equals sign because \0 followed directly by 6 would be read
    // as the single octal escape \06.
    seeds["ini"] = {
        text("[Volume]\r\nBGM=40\r\nSE=\"90\"\r\n[JoyPad]\r\nslow=33\r\n; note\r\n"
             "[Window]\r\nwidth=1024\r\nheight=-1\r\nFullScreen=1\r\n[Mine]\r\nk=v\r\n"),
        text("\xEF\xBB\xBF[volume]\n bgm = 7 \n[System]\nDisableAero=0\n[Volume]\nSE=1"),
        text("\xFF\xFE[\0W\0i\0n\0d\0o\0w\0]\0\r\0\n\0w\0i\0d\0t\0h\0=\0"
             "6\0\r\0\n\0"),
    };
    seeds["updater"] = UpdaterArchiveSeeds();
    return seeds;
}

const std::map<std::string, Entry>& Entries() {
    static const std::map<std::string, Entry> entries = {
        {"arc", ArchiveFile},   {"score", ScoreFile},  {"score2", MusicRoomFile},
        {"replay", ReplayFile}, {"png", PngFile},      {"wav", WaveFile},
        {"ogg", OggFile},       {"ini", SettingsFile}, {"updater", UpdaterArchive},
    };
    return entries;
}

} // namespace Fuzz
