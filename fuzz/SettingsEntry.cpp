// config.ini: whatever the bytes, every setting lies within its bounds; the text written back
// reads back as the same settings, writing those again changes nothing (so the writer edits
// exactly the lines the reader takes the values from), and a UTF-16 file survives its encoding.
// The file's text goes through the same reader and merger as the file itself, in memory.
#include <string>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "game/app/config/Config.h"
#include "layer_files.h"

namespace Fuzz {

namespace {

bool within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

void checkBounds(const Qor::Config& c) {
    FUZZ_CHECK(within(c.BGM, 0, 100) && within(c.SE, 0, 100));
    for (int32_t button : {c.slow, c.shot, c.bomb, c.pause})
        FUZZ_CHECK(within(button, 0, 31));
    FUZZ_CHECK(within(c.Threshold, 0, 1000));
    FUZZ_CHECK(within(c.width, 4, 16384) && within(c.height, 3, 16384));
    for (uint8_t flag : {c.FullScreen, c.AskWindowMode, c.NonUseDirectInput, c.NonWaitVSync,
                         c.NonUsePerformanceCounter, c.DisableAero})
        FUZZ_CHECK(flag <= 1);
}

} // namespace

int SettingsFile(const uint8_t* data, size_t size) {
    if (size > kLayerProfileMaxBytes) return 0;
    BOOL utf16 = FALSE;
    const std::string text =
        LayerProfileText(std::string_view(reinterpret_cast<const char*>(data), size), &utf16);
    FUZZ_CHECK(bool(utf16) == (size >= 2 && data[0] == 0xFF && data[1] == 0xFE));
    Qor::Config read;
    read.ReadText(text);
    checkBounds(read);
    const std::string merged = read.Merged(text);
    if (utf16) {
        BOOL again = FALSE;
        FUZZ_CHECK(LayerProfileText(LayerProfileBytes(merged, TRUE), &again) == merged && again);
    }
    Qor::Config back;
    back.ReadText(merged);
    FUZZ_CHECK(back.Merged(merged) == merged);
    return 0;
}

} // namespace Fuzz
