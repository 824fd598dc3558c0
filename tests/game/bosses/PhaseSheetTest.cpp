// tools/scene-sheet --phase as a person runs it: each phase of the stage-1 mid-boss on HARD,
// every 30th of 600 steps, shows the life gauge and the eye in every tile; the stage-2 mid-boss
// its gauge and the pumpkin.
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

// Orange pixels, as of the pumpkin's head, anywhere in a tile: the pumpkin moves about, and the
// corridor is purple.
int orange(const Sheet& sheet, int tile) {
    int n = 0;
    for (int y = 11; y < 11 + 576; y += 2) {
        for (int x = 14; x < 14 + 512; x += 2) {
            const uint32_t p = sheet.At(tile, x, y);
            const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            n += r > 180 && g > 70 && g < 170 && b < 70;
        }
    }
    return n;
}

// The stage-2 mid-boss the same way. Its bullets and their spawn pictures are drawn over it and
// can hide it, so the pumpkin must show in every tile only where nothing is fired at it: in
// phases 1 and 3, and before the first volley of phases 2 and 4.
TEST(PhaseSheetTest, EveryTileShowsTheGaugeAndThePumpkinWhereNothingCoversIt) {
    const struct {
        const char* phase;
        int pumpkinTiles;
    } cases[] = {{"BossH2_1", PhaseSheets::kTiles},
                 {"BossH2_2", 2},
                 {"BossH2_3", PhaseSheets::kTiles},
                 {"BossH2_4", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const Sheet sheet(c.phase);
        ASSERT_TRUE(sheet.Valid());
        for (int tile = 0; tile < PhaseSheets::kTiles; ++tile) {
            EXPECT_EQ(sheet.At(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            if (tile < c.pumpkinTiles) {
                EXPECT_GE(orange(sheet, tile), 8) << "the pumpkin, tile " << tile;
            }
        }
    }
}

} // namespace
