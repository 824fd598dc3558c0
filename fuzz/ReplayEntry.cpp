// Replay files: bounded reads whatever the counts; a usable replay is written and read again
// with the same header and words.
#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "MemoryStreams.h"
#include "game/app/saves/ReplayData.h"

namespace Fuzz {

namespace {

Vesk::Ptr<Qor::ReplayData> parse(const uint8_t* data, size_t size) {
    Vesk::Ptr<Vesk::InStream> in = Vesk::MakePtr<MemoryInStream>(data, size);
    return Vesk::MakePtr<Qor::ReplayData>(in);
}

Qor::InputRecord recordOf(const Qor::ReplayData& replay) {
    Qor::InputRecord record;
    for (const Vesk::Array<uint32_t>& section : replay.sections)
        record.emplace_back(section.begin(), section.end());
    return record;
}

} // namespace

int ReplayFile(const uint8_t* data, size_t size) {
    auto replay = parse(data, size);
    replay->ReadSections();
    FUZZ_CHECK(replay->sectionsRead);
    FUZZ_CHECK(replay->sections.Count() <= Qor::kReplayMaxSections);
    uint64_t words = 0;
    for (const Vesk::Array<uint32_t>& section : replay->sections)
        words += section.Count();
    FUZZ_CHECK(words * 4 <= size);
    FUZZ_CHECK(replay->Word(Qor::kReplayMaxSections, 0) == 0);
    if (!replay->usable) return 0;

    FUZZ_CHECK(replay->difficulty <= 2 && replay->ship <= 2);
    FUZZ_CHECK(replay->sections.Count() >= 1);
    auto out = Vesk::MakePtr<MemoryOutStream>();
    Vesk::Ptr<Vesk::OutStream> stream = out;
    Qor::InputRecord record = recordOf(*replay);
    Qor::WriteReplay(stream, int(replay->difficulty), int(replay->ship), replay->seed, replay->name,
                     replay->date, record);
    // Names lose what follows their NUL and gain a NUL they lacked; nothing else changes.
    FUZZ_CHECK(out->bytes.size() <= size + 2);
    auto again = parse(out->bytes.data(), out->bytes.size());
    FUZZ_CHECK(again->usable);
    FUZZ_CHECK(again->name == replay->name && again->date == replay->date);
    FUZZ_CHECK(again->difficulty == replay->difficulty && again->ship == replay->ship);
    FUZZ_CHECK(again->seed == replay->seed);
    again->ReadSections();
    FUZZ_CHECK(recordOf(*again) == record);
    return 0;
}

} // namespace Fuzz
