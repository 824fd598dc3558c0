// The music-room flags of score2.dat: one byte per track, set once the track has been heard.
#pragma once

#include <cstdint>

#include "framework/core/Stream.h"

namespace Qor {

constexpr int kMusicTrackCount = 8;
constexpr wchar_t kMusicRoomFileName[] = L"score2.dat";

struct MusicRoomData {
    // Takes as many bytes as the stream holds, up to eight; the rest stay 0.
    void Read(Vesk::InStream& in);

    uint8_t flag[kMusicTrackCount] = {};
};

// The process's record, loaded from "score2.dat" by the first call, which also arranges for
// SaveMusicRoomData to run at normal exit.
MusicRoomData& LoadMusicRoomData();
// Writes the record unless "score2.dat" existed but could not be read; failures are silent.
void SaveMusicRoomData();

// The flags of path (all 0 when it is missing). False when it exists but cannot be opened.
bool ReadMusicRoomFile(const wchar_t* path, MusicRoomData& data);
// Replaces the file atomically; false (old file intact) when anything failed.
bool WriteMusicRoomFile(const wchar_t* path, const MusicRoomData& data);

} // namespace Qor
