// tools/scene-sheet's program on each phase of the stage-1 boss on HARD, every 30th of 600 steps:
// each tile shows the life gauge and the boss's body where the phase runner has the boss.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/game/bosses/PhaseRunner.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 6;
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 288;
constexpr int kLabelHeight = 20;
constexpr int kEvery = 30;
constexpr int kTiles = 20;
constexpr uint32_t kSeed = 7;
// The bar of a full gauge: 400 x 8 screen pixels at (50, 30), half size in a tile.
constexpr int kBarLeft = 20, kBarRight = 215, kBarTop = 10, kBarBottom = 12;
constexpr uint32_t kBarColour = 0x00E0E0;
// Half the body's box, in tile pixels, and how much of the body at least shows through HARD's
// bullets (the sky shows none of its colour).
constexpr int kBodyHalf = 14;
constexpr int kBodyPixels = 15;

struct Sheet {
    cairo_surface_t* surface;
    int stride;
    const unsigned char* data;
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    }
};

// The saturated violet of the boss's body: not the night sky's, nor a yellow, green, white or
// red bullet's.
bool bodyColour(uint32_t pixel) {
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return b >= 90 && b > r && r >= 50 && 4 * g < 3 * r + 8 && b - g >= 50;
}

class Boss1SheetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(Boss1SheetTest, EveryTileShowsTheGaugeAndTheBoss) {
    const std::string phase = GetParam();
    // Named apart: other builds may run the same test at once.
    const fs::path out = fs::temp_directory_path() / ("karvelle-boss1-sheet-" + phase + "-" +
                                                      std::to_string(::getpid()) + ".png");
    fs::remove(out);
    const std::string command = std::string(SCENE_SHEET) + " --phase " + phase + " 2 " +
                                std::to_string(kSeed) + " " + std::to_string(kEvery) + " " +
                                std::to_string(kTiles) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Where the boss stands in each tile: the tool's run again, here.
    std::vector<PhaseTesting::StepRecord> bosses;
    {
        PhaseTesting::PhaseRunner runner(
            phase, {.difficulty = 2, .seed = kSeed, .pin = PhaseTesting::Point{270.0f, 450.0f}});
        ASSERT_TRUE(runner.RunTo(kEvery * kTiles));
        for (int i = 1; i <= kTiles; ++i)
            bosses.push_back(runner.At(i * kEvery));
    }

    cairo_surface_t* surface = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const Sheet sheet{surface, cairo_image_surface_get_stride(surface),
                      cairo_image_surface_get_data(surface)};
    for (int i = 0; i < kTiles; ++i) {
        SCOPED_TRACE(i);
        const int left = (i % kColumns) * kTileWidth;
        const int top = (i / kColumns) * (kTileHeight + kLabelHeight) + kLabelHeight;
        int bar = 0;
        for (int y = top + kBarTop; y <= top + kBarBottom; ++y)
            for (int x = left + kBarLeft; x <= left + kBarRight; ++x)
                bar += sheet.At(x, y) == kBarColour;
        EXPECT_GE(bar, 3 * (kBarRight - kBarLeft)) << "the gauge";
        ASSERT_TRUE(bosses[i].boss);
        const int cx = left + int((bosses[i].x - 14.0f) / 2.0f);
        const int cy = top + int((bosses[i].y - 11.0f) / 2.0f);
        int body = 0;
        for (int y = cy - kBodyHalf; y < cy + kBodyHalf; ++y)
            for (int x = cx - kBodyHalf; x < cx + kBodyHalf; ++x)
                if (y >= top && x >= left && x < left + kTileWidth)
                    body += bodyColour(sheet.At(x, y));
        EXPECT_GE(body, kBodyPixels)
            << "the body at (" << bosses[i].x << ", " << bosses[i].y << ")";
    }
    cairo_surface_destroy(surface);
    fs::remove(out);
}

INSTANTIATE_TEST_SUITE_P(Phases, Boss1SheetTest,
                         ::testing::Values("Boss1_1", "Boss1_2", "Boss1_3", "Boss1_4", "Boss1_5",
                                           "Boss1_6"));

} // namespace
