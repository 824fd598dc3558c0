// tools/scene-sheet on the stage-2 boss's phases as a person runs it: each phase on HARD, every
// 30th of 600 steps, the life gauge in every tile and the boss's robe where nothing is drawn over
// it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kTiles = 20;
constexpr int kColumns = 6;
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 288;
constexpr int kLabelHeight = 20;
// The gauge's bar lies in the tile's top rows.
constexpr int kGaugeRows = 16;

struct Counts {
    int gauge = 0;
    int robe = 0;
};

// The gauge bar's cyan, and the robe's blue, in one tile.
Counts countTile(cairo_surface_t* sheet, int index) {
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int left = (index % kColumns) * kTileWidth;
    const int top = (index / kColumns) * (kTileHeight + kLabelHeight) + kLabelHeight;
    Counts counts;
    for (int y = 0; y < kTileHeight; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(data + (top + y) * stride) + left;
        for (int x = 0; x < kTileWidth; ++x) {
            const int r = (line[x] >> 16) & 0xFF, g = (line[x] >> 8) & 0xFF, b = line[x] & 0xFF;
            counts.gauge += y < kGaugeRows && r < 60 && g > 180 && b > 180;
            counts.robe += r < 90 && g > 60 && g < 120 && b > 170;
        }
    }
    return counts;
}

TEST(Boss2SheetTest, EachPhaseShowsItsGaugeAndTheBoss) {
    const struct {
        const char* phase;
        // Tiles from the first on in which the robe must show: where the pictures of pending
        // shots, drawn over the boss, hide it, only those before its first volley.
        int robeTiles;
    } cases[] = {{"Boss2_1", 2},      {"Boss2_2", kTiles}, {"Boss2_3", 2},
                 {"Boss2_4", kTiles}, {"Boss2_5", 2},      {"Boss2_6", kTiles}};
    for (const auto& c : cases) {
        const char* phase = c.phase;
        SCOPED_TRACE(phase);
        const fs::path out =
            fs::temp_directory_path() / ("karvelle-boss2-sheet-" + std::string(phase) + ".png");
        fs::remove(out);
        const std::string command =
            std::string(SCENE_SHEET) + " --phase " + phase + " 2 7 30 20 " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(out.c_str());
        ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_height(sheet), 4 * (kTileHeight + kLabelHeight));
        for (int i = 0; i < kTiles; ++i) {
            const Counts counts = countTile(sheet, i);
            EXPECT_GT(counts.gauge, 100) << "tile " << i;
            if (i < c.robeTiles) {
                EXPECT_GT(counts.robe, 15) << "tile " << i;
            }
        }
        cairo_surface_destroy(sheet);
        fs::remove(out);
    }
}

} // namespace
