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

// The sheet of one run of tools/scene-sheet --phase; check its status.
Sheet drawSheet(const std::string& arguments, const fs::path& out) {
    fs::remove(out);
    const std::string command =
        std::string(SCENE_SHEET) + " --phase " + arguments + " " + out.string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Sheet{cairo_image_surface_create_from_png(out.c_str())};
}

TEST(PhaseSheetTest, EveryTileShowsTheGaugeAndTheEye) {
    for (const char* phase : {"BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4"}) {
        SCOPED_TRACE(phase);
        const fs::path out = fs::temp_directory_path() / "karvelle-phase-sheet-test.png";
        const Sheet sheet = drawSheet(std::string(phase) + " 2 7 30 20", out);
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

int brightness(uint32_t p) {
    return int(p >> 16) + int(p >> 8 & 0xFF) + int(p & 0xFF);
}

// Pink, as of the magic circles, in the box around their middle; the ground is a dark red.
int pink(const Sheet& sheet, int tile) {
    int n = 0;
    for (int y = 470; y < 580; y += 4) {
        for (int x = 60; x < 480; x += 4) {
            const uint32_t p = sheet.at(tile, x, y);
            n += int(p >> 16) > 200 && int(p & 0xFF) > 150;
        }
    }
    return n;
}

// The final boss's first phase every 20th step to 480: the backdrop whitening at the tunnel's end
// (steps 20 to 100), the field white (140 to 260), the ground bare (360 to 380), the circles in
// (from 460). Its later phases on HARD: the gauge and the circles in every tile.
TEST(PhaseSheetTest, TheFinalBossLeavesTheTunnelForItsArena) {
    const fs::path out = fs::temp_directory_path() / "karvelle-final-sheet-test.png";
    {
        const Sheet sheet = drawSheet("Boss3_1 0 7 20 24", out);
        ASSERT_EQ(cairo_surface_status(sheet.surface), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_height(sheet.surface), 4 * kTileHeight);
        for (int tile = 1; tile < 5; ++tile)
            EXPECT_GT(brightness(sheet.at(tile, 270, 300)),
                      brightness(sheet.at(tile - 1, 270, 300)) + 60)
                << "the backdrop whitens, tile " << tile;
        for (int tile = 6; tile < 13; ++tile)
            EXPECT_EQ(sheet.at(tile, 100, 500), 0xFFFFFFu) << "white, tile " << tile;
        for (int tile : {17, 18})
            EXPECT_LT(brightness(sheet.at(tile, 100, 500)), 200) << "bare ground, tile " << tile;
        EXPECT_EQ(pink(sheet, 18), 0);
        for (int tile : {22, 23})
            EXPECT_GT(pink(sheet, tile), 100) << "circles, tile " << tile;
        cairo_surface_destroy(sheet.surface);
    }
    for (const char* phase : {"Boss3_2", "Boss3_3", "Boss3_10",
                              // Its phases 4 to 9.
                              "Boss3_4", "Boss3_5", "Boss3_6", "Boss3_7", "Boss3_8", "Boss3_9"}) {
        SCOPED_TRACE(phase);
        const Sheet sheet = drawSheet(std::string(phase) + " 2 7 30 20", out);
        ASSERT_EQ(cairo_surface_status(sheet.surface), CAIRO_STATUS_SUCCESS);
        for (int tile = 0; tile < kTiles; ++tile) {
            EXPECT_EQ(sheet.at(tile, 250, 34), 0x00E0E0u) << "the gauge's bar, tile " << tile;
            EXPECT_GT(pink(sheet, tile), 100) << "the circles, tile " << tile;
        }
        cairo_surface_destroy(sheet.surface);
    }
    fs::remove(out);
}

} // namespace
