// tools/scene-sheet --phase on the stage-2 boss's phases: the life gauge in every tile, and the
// boss's blue robe wherever nothing is drawn over it.
#include "tests/game/bosses/PhaseSheet.h"

#include <gtest/gtest.h>

namespace {

using PhaseSheets::Sheet;

// Pixels of the robe's blue anywhere on the field: about 90 for the whole figure, a few of the
// corridor's.
int robe(const Sheet& sheet, int tile) {
    int n = 0;
    for (int y = PhaseSheets::kFieldY; y < PhaseSheets::kFieldY + 576; y += 2) {
        for (int x = PhaseSheets::kFieldX; x < PhaseSheets::kFieldX + 512; x += 2) {
            const uint32_t p = sheet.At(tile, x, y);
            const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            n += r < 90 && g > 60 && g < 120 && b > 170;
        }
    }
    return n;
}

TEST(Boss2SheetTest, EachPhaseShowsItsGaugeAndTheBoss) {
    const struct {
        const char* phase;
        // Tiles from the first on in which the robe must show: where the pictures of pending
        // shots, drawn over the boss, hide it, only those before its first volley.
        int robeTiles;
    } cases[] = {{"Boss2_1", 2}, {"Boss2_2", PhaseSheets::kTiles},
                 {"Boss2_3", 2}, {"Boss2_4", PhaseSheets::kTiles},
                 {"Boss2_5", 2}, {"Boss2_6", PhaseSheets::kTiles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const Sheet sheet(c.phase);
        ASSERT_TRUE(sheet.Valid());
        for (int tile = 0; tile < PhaseSheets::kTiles; ++tile) {
            EXPECT_EQ(sheet.At(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            if (tile < c.robeTiles) {
                EXPECT_GT(robe(sheet, tile), 15) << "tile " << tile;
            }
        }
    }
}

} // namespace
