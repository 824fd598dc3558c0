// Replay files "replay/rep_NN.dat": the writer, and the record read back from one.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"
#include "game/app/saves/InputRecord.h"

namespace Qor {

constexpr int kReplaySlotCount = 60;
// Files written by the game hold one section per stage.
constexpr uint32_t kReplayMaxSections = 3;
constexpr wchar_t kReplaySaveFailedText[] = L"リプレイを保存できませんでした。";

// "replay/rep_01.dat" for slot 0 up to "replay/rep_60.dat" for slot 59.
std::wstring ReplayFileName(int slot);

// Writes one replay; does nothing when out is not open.
void WriteReplay(Vesk::Ptr<Vesk::OutStream>& out, int difficulty, int ship, uint32_t seed,
                 std::wstring name, uint64_t date, const InputRecord& record);

class ReplayData {
public:
    // Reads the header and checks the sections without reading them; a damaged file leaves
    // the record unusable.
    explicit ReplayData(Vesk::Ptr<Vesk::InStream> in);

    // Reads every section from the kept stream; a section that cannot be read stays empty.
    void ReadSections();
    // The word of a step; 0 past the end of its section or for a section the file lacks.
    uint32_t Word(uint32_t section, uint32_t step) const;

    Vesk::Ptr<Vesk::InStream> stream;
    std::wstring name;
    uint64_t date = 0;
    uint32_t difficulty = 0;
    uint32_t ship = 0;
    uint32_t seed = 0;
    // An empty handle for a section of 0 words.
    Vesk::Array<Vesk::Array<uint32_t>> sections;
    bool sectionsRead = false;
    // False for a file with a bad header, difficulty or ship, or sections that do not fit.
    bool usable = false;

private:
    bool checkSections();

    uint32_t headerEnd = 0;
};

// The replay of path, or an empty handle when it is missing or cannot be opened.
Vesk::Ptr<ReplayData> OpenReplay(const wchar_t* path);
// Replaces path (a ReplayFileName) atomically; false when it could not be written.
bool SaveReplay(const wchar_t* path, int difficulty, int ship, uint32_t seed,
                const std::wstring& name, uint64_t date, const InputRecord& record);

} // namespace Qor
