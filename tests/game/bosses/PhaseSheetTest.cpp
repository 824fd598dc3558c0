// tools/scene-sheet --phase as a person runs it: each phase of the stage-1 mid-boss on HARD,
// every 30th of 600 steps, shows the life gauge and the eye in every tile.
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
constexpr int kLabelHeight = 20;
constexpr int kTileHeight = 288 + kLabelHeight;

// A screen point in a tile, drawn at half size from the field's corner (14, 11).
struct Sheet {
    cairo_surface_t* surface;

    uint32_t at(int tile, int screenX, int screenY) const {
        const int x = (tile % kColumns) * kTileWidth + (screenX - 14) / 2;
        const int y = (tile / kColumns) * kTileHeight + kLabelHeight + (screenY - 11) / 2;
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }
};

// Reddish pixels, as of the eye white and the pupil, in a box of the eye's size around a screen
// point; the night sky and the clouds are blue, only some bullets are red.
int reddish(const Sheet& sheet, int tile, int cx, int cy) {
    int n = 0;
    for (int y = cy - 32; y < cy + 32; y += 2) {
        for (int x = cx - 32; x < cx + 32; x += 2) {
            const uint32_t p = sheet.at(tile, x, y);
            const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            n += r > 120 && r > g + 15 && r >= b;
        }
    }
    return n;
}

TEST(PhaseSheetTest, EveryTileShowsTheGaugeAndTheEye) {
    for (const char* phase : {"BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4"}) {
        SCOPED_TRACE(phase);
        const fs::path out = fs::temp_directory_path() / "karvelle-phase-sheet-test.png";
        fs::remove(out);
        const std::string command =
            std::string(SCENE_SHEET) + " --phase " + phase + " 2 7 30 20 " + out.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Sheet sheet{cairo_image_surface_create_from_png(out.c_str())};
        ASSERT_EQ(cairo_surface_status(sheet.surface), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_height(sheet.surface),
                  (kTiles + kColumns - 1) / kColumns * kTileHeight);
        for (int tile = 0; tile < kTiles; ++tile) {
            EXPECT_EQ(sheet.at(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            EXPECT_GE(reddish(sheet, tile, 270, 115) - reddish(sheet, tile, 100, 300), 40)
                << "the eye against the open field, tile " << tile;
        }
        cairo_surface_destroy(sheet.surface);
        fs::remove(out);
    }
}

} // namespace
