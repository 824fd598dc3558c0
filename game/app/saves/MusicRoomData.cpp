/*
 * Keeps one in-memory record of the music flags, filled from its file on first use and written
 * back at normal exit. A file that exists but does not open turns the writing off, so its contents
 * are not replaced by zeros.
 */
#include "game/app/saves/MusicRoomData.h"

#include <cstdlib>

#include "framework/core/FileInStream.h"
#include "game/app/data/AtomicFileOutStream.h"
#include "game/app/saves/ScoreData.h"
#include "game/app/data/ShowErrorAndExit.h"

namespace Qor {

namespace {

MusicRoomData record;
bool loaded = false;
bool writable = true;

} // namespace

void MusicRoomData::Read(Vesk::InStream& in) {
    *this = MusicRoomData();
    uint32_t got = 0;
    // A read may return fewer bytes than asked, so reading goes on until all eight have come or a
    // read gives 0. A stream of five bytes leaves flags 5 to 7 at 0.
    while (got < kMusicTrackCount) {
        uint32_t n = in.Read(flag + got, kMusicTrackCount - got);
        if (n == 0) break;
        got += n;
    }
}

bool ReadMusicRoomFile(const wchar_t* path, MusicRoomData& data) {
    data = MusicRoomData();
    // A missing file counts as success, which lets the first run create it at exit.
    if (!FileExists(path)) return true;
    Vesk::FileInStream file(path);
    if (!file.IsOpen()) return false;
    data.Read(file);
    return true;
}

bool WriteMusicRoomFile(const wchar_t* path, const MusicRoomData& data) {
    AtomicFileOutStream out(path);
    out.Write(data.flag, kMusicTrackCount);
    return out.Commit();
}

MusicRoomData& LoadMusicRoomData() {
    if (!loaded) {
        // Set whatever the read brings, so the file is read once and the exit handler is
        // registered once.
        loaded = true;
        writable = ReadMusicRoomFile(kMusicRoomFileName, record);
        std::atexit(SaveMusicRoomData);
    }
    return record;
}

void SaveMusicRoomData() {
    // A fatal error shown on another thread ends the program without saving.
    if (writable && !IsExitingOnError()) WriteMusicRoomFile(kMusicRoomFileName, record);
}

} // namespace Qor
