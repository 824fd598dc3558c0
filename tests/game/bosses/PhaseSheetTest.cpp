// tools/scene-sheet --phase as a person runs it: each phase of the stage-1 mid-boss on HARD,
// every 30th of 600 steps, shows the life gauge and the eye in every tile.
#include "tests/game/bosses/PhaseSheet.h"

#include <gtest/gtest.h>

namespace {

using PhaseSheets::Sheet;

// Reddish pixels, as of the eye white and the pupil, in a box of the eye's size around a screen
// point; the night sky and the clouds are blue, only some bullets are red.
int reddish(const Sheet& sheet, int tile, int cx, int cy) {
    int n = 0;
    for (int y = cy - 32; y < cy + 32; y += 2) {
        for (int x = cx - 32; x < cx + 32; x += 2) {
            const uint32_t p = sheet.At(tile, x, y);
            const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            n += r > 120 && r > g + 15 && r >= b;
        }
    }
    return n;
}

TEST(PhaseSheetTest, EveryTileShowsTheGaugeAndTheEye) {
    for (const char* phase : {"BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4"}) {
        SCOPED_TRACE(phase);
        const Sheet sheet(phase);
        ASSERT_TRUE(sheet.Valid());
        for (int tile = 0; tile < PhaseSheets::kTiles; ++tile) {
            EXPECT_EQ(sheet.At(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            EXPECT_GE(reddish(sheet, tile, 270, 115) - reddish(sheet, tile, 100, 300), 40)
                << "the eye against the open field, tile " << tile;
        }
    }
}

} // namespace
