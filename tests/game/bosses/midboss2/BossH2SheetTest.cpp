// tools/scene-sheet on the pumpkin's phases as a person runs it: each phase on HARD, every 30th
// of 600 steps, the life gauge in every tile and the pumpkin where nothing is drawn over it.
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
    int pumpkin = 0;
};

// The gauge bar's cyan, and the pumpkin's orange, in one tile.
Counts countTile(cairo_surface_t* sheet, int index) {
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int left = (index % kColumns) * kTileWidth;
    const int top = (index / kColumns) * (kTileHeight + kLabelHeight) + kLabelHeight;
    Counts counts;
    for (int y = 0; y < kTileHeight; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(data + (top + y) * stride) + left;
        for (int x = 0; x < kTileWidth; ++x) {
            const uint32_t r = (line[x] >> 16) & 0xFF, g = (line[x] >> 8) & 0xFF,
                           b = line[x] & 0xFF;
            counts.gauge += y < kGaugeRows && r < 60 && g > 180 && b > 180;
            counts.pumpkin += r > 180 && g > 70 && g < 170 && b < 70;
        }
    }
    return counts;
}

TEST(BossH2SheetTest, EachPhaseShowsItsGaugeAndThePumpkin) {
    const struct {
        const char* phase;
        // Tiles from the first on in which the pumpkin must show: where its bullets and their
        // spawn pictures, drawn over it, may hide it, only those before its first volley.
        int pumpkinTiles;
    } cases[] = {{"BossH2_1", kTiles}, {"BossH2_2", 2}, {"BossH2_3", kTiles}, {"BossH2_4", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const fs::path out =
            fs::temp_directory_path() / ("karvelle-pumpkin-sheet-" + std::string(c.phase) + ".png");
        fs::remove(out);
        const std::string command =
            std::string(SCENE_SHEET) + " --phase " + c.phase + " 2 7 30 20 " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(out.c_str());
        ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_height(sheet), 4 * (kTileHeight + kLabelHeight));
        for (int i = 0; i < kTiles; ++i) {
            const Counts counts = countTile(sheet, i);
            EXPECT_GT(counts.gauge, 100) << "tile " << i;
            if (i < c.pumpkinTiles) {
                EXPECT_GT(counts.pumpkin, 8) << "tile " << i;
            }
        }
        cairo_surface_destroy(sheet);
        fs::remove(out);
    }
}

} // namespace
