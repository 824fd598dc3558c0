// tools/scene-sheet --phase run as a person runs it (the test defines SCENE_SHEET as the tool's
// program): a boss phase on HARD, every 30th of 600 steps, and the sheet read back by screen
// point within a tile.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace PhaseSheets {

constexpr int kTiles = 20;
constexpr int kColumns = 6;
constexpr int kTileWidth = 256;
constexpr int kLabelHeight = 20;
constexpr int kTileHeight = 288 + kLabelHeight;
// The play field's corner on the screen.
constexpr int kFieldX = 14;
constexpr int kFieldY = 11;

class Sheet {
public:
    // Fails the test, and holds no picture, when the tool fails or its picture is not a full
    // sheet.
    // run: difficulty, seed, every and count, as the tool takes them.
    explicit Sheet(const std::string& phase, const std::string& run = "2 7 30 20",
                   int tiles = kTiles) {
        // Named apart: the cases run side by side, and so may other builds.
        const std::filesystem::path out =
            std::filesystem::temp_directory_path() /
            ("karvelle-phase-sheet-" + phase + "-" + std::to_string(::getpid()) + ".png");
        std::filesystem::remove(out);
        const std::string command =
            std::string(SCENE_SHEET) + " --phase " + phase + " " + run + " " + out.string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        surface = cairo_image_surface_create_from_png(out.c_str());
        std::filesystem::remove(out);
        valid = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                cairo_image_surface_get_height(surface) ==
                    (tiles + kColumns - 1) / kColumns * kTileHeight;
        EXPECT_TRUE(valid) << "a full sheet";
    }
    ~Sheet() { cairo_surface_destroy(surface); }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    bool Valid() const { return valid; }
    // A screen point in a tile, drawn at half size from the field's corner; 0xRRGGBB.
    uint32_t At(int tile, int screenX, int screenY) const {
        const int x = (tile % kColumns) * kTileWidth + (screenX - kFieldX) / 2;
        const int y = (tile / kColumns) * kTileHeight + kLabelHeight + (screenY - kFieldY) / 2;
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }

private:
    cairo_surface_t* surface;
    bool valid;
};

} // namespace PhaseSheets
