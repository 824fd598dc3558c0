// scene_sheet <scene> <difficulty> <seed> <every> <count> <out.png> [replay]: runs the catalogue's
// scene on a play screen as the scene runner does and draws the play field every `every` steps,
// `count` times (fewer when the run stops), tiled in rows of six with step labels into one PNG
// for a person to look at. tools/scene-sheet runs it on a headless display when none is set.
// With --phase before the scene, a boss phase on the phase runner, the ship held below it.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/stages/SceneCatalogue.h"
#include "tests/game/stages/SceneRunner.h"
#include "tests/game/stages/SheetLabel.h"

namespace {

constexpr int kColumns = 6;
// The play field on the screen, and its tile: half size under a label strip.
constexpr int kFieldX = 14;
constexpr int kFieldY = 11;
constexpr int kFieldWidth = 512;
constexpr int kFieldHeight = 576;
constexpr int kTileWidth = kFieldWidth / 2;
constexpr int kTileHeight = kFieldHeight / 2;
constexpr int kLabelHeight = 20;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct Tile {
    int32_t step;
    std::vector<uint32_t> pixels;
};

struct Options {
    bool phase = false;
    std::string scene;
    SceneTesting::RunOptions run;
    int every = 0;
    int count = 0;
    std::filesystem::path out;
};

bool readOptions(int argc, char** argv, Options& o) {
    o.phase = argc > 1 && std::string(argv[1]) == "--phase";
    if (o.phase) {
        --argc;
        ++argv;
    }
    if (argc != 7 && !(argc == 8 && std::string(argv[7]) == "replay")) return false;
    o.scene = argv[1];
    o.run.difficulty = std::atoi(argv[2]);
    o.run.seed = uint32_t(std::strtoul(argv[3], nullptr, 10));
    o.every = std::atoi(argv[4]);
    o.count = std::atoi(argv[5]);
    o.out = std::filesystem::absolute(argv[6]);
    o.run.replay = argc == 8;
    if (o.phase && o.run.replay) return false;
    return SceneTesting::FindScene(o.scene) && o.every > 0 && o.count > 0;
}

void drawTile(cairo_t* cr, const Tile& tile, int index) {
    const double left = (index % kColumns) * kTileWidth;
    const double top = (index / kColumns) * (kTileHeight + kLabelHeight);
    cairo_surface_t* screen = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(tile.pixels.data())),
        CAIRO_FORMAT_RGB24, kScreenWidth, kScreenHeight, kScreenWidth * 4);
    cairo_save(cr);
    cairo_translate(cr, left, top + kLabelHeight);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, screen, -kFieldX, -kFieldY);
    cairo_rectangle(cr, 0, 0, kFieldWidth, kFieldHeight);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(screen);
    SceneTesting::DrawSheetLabel(cr, left + 6, top + 15, "step " + std::to_string(tile.step));
}

bool writeSheet(const std::vector<Tile>& tiles, const std::filesystem::path& out) {
    const int rows = (int(tiles.size()) + kColumns - 1) / kColumns;
    const int columns = std::min(int(tiles.size()), kColumns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * kTileWidth,
                                                        rows * (kTileHeight + kLabelHeight));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i)
        drawTile(cr, tiles[i], int(i));
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    SceneTesting::ReleaseSheetFonts();
    if (status == CAIRO_STATUS_SUCCESS) return true;
    std::fprintf(stderr, "scene_sheet: %s: %s\n", out.c_str(), cairo_status_to_string(status));
    return false;
}

void drawEvery(SceneTesting::SceneRunner& runner, const Options& options,
               std::vector<Tile>& tiles) {
    for (int i = 1; i <= options.count; ++i) {
        if (!runner.RunTo(i * options.every)) break;
        tiles.push_back({runner.Steps(), runner.DrawFrame()});
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fputs("usage: scene_sheet [--phase] <scene> <difficulty> <seed> <every> <count> "
                   "<out.png> [replay]\n",
                   stderr);
        return 2;
    }
    if (!SceneTesting::PrepareDisplay()) return 1;
    std::vector<Tile> tiles;
    if (options.phase) {
        PhaseTesting::PhaseRunner runner(options.scene,
                                         {.difficulty = options.run.difficulty,
                                          .seed = options.run.seed,
                                          .pin = PhaseTesting::Point{270.0f, 450.0f}});
        if (runner.Boss())
            drawEvery(runner.scene, options, tiles);
        else
            std::fprintf(stderr, "scene_sheet: %s is no boss phase\n", options.scene.c_str());
    } else {
        SceneTesting::SceneRunner runner(options.scene, options.run);
        drawEvery(runner, options, tiles);
    }
    SceneTesting::ReleaseDisplay();
    int status = 1;
    if (tiles.empty())
        std::fputs("scene_sheet: the run drew nothing\n", stderr);
    else if (writeSheet(tiles, options.out))
        status = 0;
    // Without the exit-time handlers: the music-room record the run touched would be saved into
    // the caller's folder.
    std::fflush(nullptr);
    std::_Exit(status);
}
