// tools/scene-sheet's program run as a person runs it: a sheet of stage 1 on HARD whose tiles
// all differ from one another.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The 288 rows of picture and the 20 rows of the label strip make a tile 308 rows high.
constexpr int kTileWidth = 256;
constexpr int kTileHeight = 288 + 20;

// Returns the pixels of one tile without its label strip. Labels that differ would otherwise make
// two equal pictures count as different.
std::vector<uint32_t> tileOf(cairo_surface_t* sheet, int column, int row) {
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    std::vector<uint32_t> pixels;
    for (int y = row * kTileHeight + 20; y < (row + 1) * kTileHeight; ++y) {
        // The stride counts bytes, so it must be applied before the cast to 32-bit pixels.
        const auto* line = reinterpret_cast<const uint32_t*>(data + y * stride);
        pixels.insert(pixels.end(), line + column * kTileWidth, line + (column + 1) * kTileWidth);
    }
    return pixels;
}

TEST(SceneSheetTest, EveryTileOfAStageSheetDiffers) {
    // Named apart: other builds may run the same test at once.
    const fs::path out = fs::temp_directory_path() /
                         ("karvelle-scene-sheet-test-" + std::to_string(::getpid()) + ".png");
    fs::remove(out);
    const std::string command = std::string(SCENE_SHEET) + " Stage1 2 7 400 6 " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(out.c_str());
    // Cairo reports a failed load through the surface's status and not through a null pointer.
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(sheet), 6 * kTileWidth);
    EXPECT_EQ(cairo_image_surface_get_height(sheet), kTileHeight);
    std::vector<std::vector<uint32_t>> tiles;
    for (int i = 0; i < 6; ++i)
        tiles.push_back(tileOf(sheet, i, 0));
    // Each pair is compared once, 15 pairs for six tiles.
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            EXPECT_NE(tiles[i], tiles[j]) << "tiles " << i << " and " << j;
    cairo_surface_destroy(sheet);
    fs::remove(out);
}

} // namespace
