// score.dat and score2.dat: whatever the bytes, a defined record; a record that reads back
// is written and read again unchanged.
#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "MemoryStreams.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/saves/ScoreData.h"

namespace Fuzz {

int ScoreFile(const uint8_t* data, size_t size) {
    MemoryInStream in(data, size);
    Qor::ScoreData record;
    bool ok = record.Read(in);
    if (!ok) {
        FUZZ_CHECK(record == Qor::ScoreData());
        return 0;
    }
    std::vector<uint8_t> bytes = record.ToBytes();
    Qor::ScoreData again;
    MemoryInStream back(bytes);
    FUZZ_CHECK(again.Read(back));
    FUZZ_CHECK(again.ToBytes() == bytes);

    // A score that beats the ninth is placed.
    uint32_t score =
        size >= 4 ? uint32_t(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24) : 1;
    int difficulty = size > 4 ? data[4] % 4 : 0, ship = size > 5 ? data[5] % 3 : 0;
    bool ranks = again.Ranks(score, difficulty, ship);
    again.Insert(score, L"FUZZ", difficulty, ship);
    bool found = false;
    for (int r = 0; r < Qor::kScoreRanks; ++r) {
        int i = Qor::ScoreData::Index(difficulty, ship, r);
        found |= again.score[i] == score && again.name[i] == L"FUZZ";
    }
    if (ranks) FUZZ_CHECK(found);
    return 0;
}

int MusicRoomFile(const uint8_t* data, size_t size) {
    MemoryInStream in(data, size);
    Qor::MusicRoomData flags;
    flags.Read(in);
    for (size_t i = 0; i < Qor::kMusicTrackCount; ++i)
        FUZZ_CHECK(flags.flag[i] == (i < size ? data[i] : 0));
    return 0;
}

} // namespace Fuzz
