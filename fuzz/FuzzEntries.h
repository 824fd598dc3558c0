// Entry points of the file-parser fuzz targets, shared by libFuzzer and the regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Fuzz {

// Each takes one input file and aborts when a parser breaks one of its promises.
int ArchiveFile(const uint8_t* data, size_t size);
int ScoreFile(const uint8_t* data, size_t size);
int MusicRoomFile(const uint8_t* data, size_t size);
int ReplayFile(const uint8_t* data, size_t size);
int PngFile(const uint8_t* data, size_t size);
int WaveFile(const uint8_t* data, size_t size);
int OggFile(const uint8_t* data, size_t size);
int SettingsFile(const uint8_t* data, size_t size);
int UpdaterArchive(const uint8_t* data, size_t size);

// Archives of the updater's stand-in update: both old layouts and the new one.
std::vector<std::vector<uint8_t>> UpdaterArchiveSeeds();

// A file of that name in a scratch folder of this process (in memory where the system allows),
// removed at exit.
const std::wstring& ScratchFile(const char* name);

using Entry = int (*)(const uint8_t*, size_t);

// The entries by the name of their corpus and regression folders.
const std::map<std::string, Entry>& Entries();

// Valid files of each kind, made by the game's own writers, by the same names.
std::map<std::string, std::vector<std::vector<uint8_t>>> Seeds();

} // namespace Fuzz
