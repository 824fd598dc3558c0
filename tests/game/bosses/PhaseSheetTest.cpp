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

int brightness(uint32_t p) {
    return int(p >> 16) + int(p >> 8 & 0xFF) + int(p & 0xFF);
}

// Pink pixels, as of the magic circles, in the field's lower part.
int pink(const Sheet& sheet, int tile) {
    int n = 0;
    for (int y = 470; y < 580; y += 4) {
        for (int x = 60; x < 480; x += 4) {
            const uint32_t p = sheet.At(tile, x, y);
            n += int(p >> 16) > 200 && int(p & 0xFF) > 150;
        }
    }
    return n;
}

// The final boss's first phase every 20th step to 480: the backdrop whitening at the tunnel's end
// (steps 20 to 100), the field white (140 to 260), the ground bare (360 to 380), the circles in
// (from 460). Its later phases on HARD: the gauge and the circles in every tile.
TEST(PhaseSheetTest, TheFinalBossLeavesTheTunnelForItsArena) {
    {
        const Sheet sheet("Boss3_1", "0 7 20 24", 24);
        ASSERT_TRUE(sheet.Valid());
        for (int tile = 1; tile < 5; ++tile) {
            EXPECT_GT(brightness(sheet.At(tile, 270, 300)),
                      brightness(sheet.At(tile - 1, 270, 300)) + 60)
                << "the backdrop whitens, tile " << tile;
        }
        for (int tile = 6; tile < 13; ++tile)
            EXPECT_EQ(sheet.At(tile, 100, 500), 0xFFFFFFu) << "white, tile " << tile;
        for (int tile : {17, 18})
            EXPECT_LT(brightness(sheet.At(tile, 100, 500)), 200) << "bare ground, tile " << tile;
        EXPECT_EQ(pink(sheet, 18), 0);
        for (int tile : {22, 23})
            EXPECT_GT(pink(sheet, tile), 100) << "circles, tile " << tile;
    }
    for (const char* phase : {"Boss3_2", "Boss3_3", "Boss3_10",
                              // Its phases 4 to 9.
                              "Boss3_4", "Boss3_5", "Boss3_6", "Boss3_7", "Boss3_8", "Boss3_9"}) {
        SCOPED_TRACE(phase);
        const Sheet sheet(phase);
        ASSERT_TRUE(sheet.Valid());
        for (int tile = 0; tile < PhaseSheets::kTiles; ++tile) {
            EXPECT_EQ(sheet.At(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            EXPECT_GT(pink(sheet, tile), 100) << "the circles, tile " << tile;
        }
    }
}

} // namespace
