// Every enemy bullet kind against the scenery it flies over: the scenery of each stage and boss
// arena is drawn by the scene runner, and each kind's cell is laid over its brightest and darkest
// patches. A kind reads when its visible extent fills its cell and when its core or its outline
// stands out from both patches. The run also writes contact_readability.png: every kind at game
// size over the field of each scene, for a person to look at.
//
// Contrast is the luminance ratio (L1 + 0.05) / (L2 + 0.05) of relative luminances
// L = 0.2126 R + 0.7152 G + 0.0722 B of linearised sRGB, L1 the lighter. The bullet's core is the
// 90th percentile, its outline the 10th percentile of L over its opaque pixels (alpha >= 0.5) laid
// over the patch; the better of the two must reach 3:1 against the patch, the usual least contrast
// of a graphical object.
#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/ArchiveFormat.h"
#include "tests/assets/MemberImage.h"
#include "tests/game/stages/SceneRunner.h"
#include "tests/game/stages/SheetLabel.h"

namespace Assets {
namespace {

constexpr double kMinContrast = 3.0;
// A pixel is part of the visible bullet when it stands this far from the patch under it.
constexpr double kVisibleContrast = 1.5;
constexpr int kFieldX = 14, kFieldY = 11, kFieldW = 512, kFieldH = 576, kScreenW = 800;
constexpr int kPatch = 16;

struct Rgb {
    double r, g, b; // 0..1, sRGB
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const Rgb& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// One bullet group: a grid of cells, the first kind, and the least share of its cell it shows.
struct Group {
    const char* what;
    int index, firstKind, w, h, columns, count;
    double fill;
    int pitch; // spacing on the contact sheet
};

const Group kGroups[] = {
    {"colour balls", 49, 0, 32, 32, 4, 16, 0.6, 32},
    {"small balls", 48, 16, 8, 8, 4, 16, 0.7, 32},
    {"medium balls", 52, 32, 16, 16, 4, 16, 0.6, 32},
    {"large balls", 50, 48, 32, 32, 4, 16, 0.6, 32},
    {"thin balls", 45, 64, 16, 16, 4, 16, 0.6, 32},
    {"crystals", 10, 80, 64, 64, 4, 16, 0.45, 32},
    {"diamonds", 22, 96, 16, 16, 4, 16, 0.6, 32},
    {"slugs", 51, 112, 8, 8, 8, 32, 0.6, 16},
    {"rice", 58, 144, 8, 16, 8, 24, 0.6, 21},
    {"knife", 24, 168, 16, 32, 1, 1, 0.6, 32},
    {"knife 2", 25, 169, 16, 32, 1, 1, 0.6, 32},
};

// The scenery of each stage and boss arena, a number of steps in.
struct Scenery {
    const char* scene;
    int step;
};

const Scenery kScenery[] = {
    {"Stage1", 120},  {"Stage1_2", 120}, {"Stage2", 120},  {"Stage2_2", 120}, {"Stage3", 120},
    {"BossH1_2", 30}, {"Boss1_2", 30},   {"BossH2_2", 30}, {"Boss2_2", 30},   {"Boss3_2", 30},
};

// The play field of a frame, 0x00RRGGBB.
using Field = std::vector<std::uint32_t>;

Field FieldOf(const std::vector<std::uint32_t>& frame) {
    Field f(std::size_t(kFieldW) * kFieldH);
    for (int y = 0; y < kFieldH; ++y) {
        for (int x = 0; x < kFieldW; ++x)
            f[std::size_t(y) * kFieldW + x] =
                frame[std::size_t(y + kFieldY) * kScreenW + x + kFieldX] & 0xFFFFFF;
    }
    return f;
}

Rgb PatchMean(const Field& f, int x0, int y0) {
    double r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + kPatch; ++y) {
        for (int x = x0; x < x0 + kPatch; ++x) {
            std::uint32_t p = f[std::size_t(y) * kFieldW + x];
            r += (p >> 16 & 255) / 255.0;
            g += (p >> 8 & 255) / 255.0;
            b += (p & 255) / 255.0;
        }
    }
    double n = kPatch * kPatch;
    return {r / n, g / n, b / n};
}

struct Patches {
    Rgb brightest{0, 0, 0}, darkest{1, 1, 1};
    std::string brightScene, darkScene;
};

void AddPatches(const Field& f, const std::string& scene, Patches& p) {
    double pixel = 0;
    for (std::uint32_t v : f)
        pixel = std::max(
            pixel, Luminance({(v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0}));
    std::printf("%-9s brightest pixel L %.3f\n", scene.c_str(), pixel);
    for (int y = 0; y + kPatch <= kFieldH; y += kPatch / 2) {
        for (int x = 0; x + kPatch <= kFieldW; x += kPatch / 2) {
            Rgb m = PatchMean(f, x, y);
            double l = Luminance(m);
            if (l > Luminance(p.brightest)) {
                p.brightest = m;
                p.brightScene = scene;
            }
            if (l < Luminance(p.darkest)) {
                p.darkest = m;
                p.darkScene = scene;
            }
        }
    }
}

struct Reading {
    double fill;     // visible extent over the cell, the larger of width and height shares
    double contrast; // the better of core and outline against the patch
};

// One cell laid over a flat patch, as blend 1 draws it.
Reading Read(const Image& img, const Group& g, int cell, const Rgb& patch) {
    int x0 = (cell % g.columns) * g.w, y0 = (cell / g.columns) * g.h;
    double lp = Luminance(patch);
    std::vector<double> opaque;
    int left = g.w, right = -1, top = g.h, bottom = -1;
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            const std::uint8_t* p = img.at(x0 + x, y0 + y);
            double a = p[3] / 255.0;
            Rgb c{p[0] / 255.0 * a + patch.r * (1 - a), p[1] / 255.0 * a + patch.g * (1 - a),
                  p[2] / 255.0 * a + patch.b * (1 - a)};
            double l = Luminance(c);
            if (a >= 0.5) opaque.push_back(l);
            if (Contrast(l, lp) >= kVisibleContrast) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Reading r{0, 1};
    if (right >= 0)
        r.fill = std::max(double(right - left + 1) / g.w, double(bottom - top + 1) / g.h);
    if (opaque.empty()) return r;
    std::sort(opaque.begin(), opaque.end());
    double outline = opaque[std::size_t(0.1 * double(opaque.size() - 1))];
    double core = opaque[std::size_t(0.9 * double(opaque.size() - 1) + 0.5)];
    r.contrast = std::max(Contrast(core, lp), Contrast(outline, lp));
    return r;
}

// The contact sheet: each scene's field, every kind in rows over it, the lasers below.
class Sheet {
public:
    static constexpr int kColumns = 5, kLabel = 20;
    explicit Sheet(int tiles)
        : surface_(
              cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kFieldW,
                                         (tiles + kColumns - 1) / kColumns * (kFieldH + kLabel))),
          cr_(cairo_create(surface_)) {
        cairo_set_source_rgb(cr_, 0.15, 0.15, 0.18);
        cairo_paint(cr_);
        for (const Group& g : kGroups)
            sheets_.push_back(LoadSurface(g.index));
        lasers_ = LoadSurface(36);
    }
    ~Sheet() {
        for (cairo_surface_t* s : sheets_)
            cairo_surface_destroy(s);
        cairo_surface_destroy(lasers_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    void Add(const Field& f, const std::string& scene) {
        double left = (n_ % kColumns) * kFieldW, top = (n_ / kColumns) * (kFieldH + kLabel);
        ++n_;
        cairo_surface_t* field = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(f.data())),
            CAIRO_FORMAT_RGB24, kFieldW, kFieldH, kFieldW * 4);
        cairo_set_source_surface(cr_, field, left, top + kLabel);
        cairo_paint(cr_);
        cairo_surface_destroy(field);
        SceneTesting::DrawSheetLabel(cr_, left + 6, top + 15, scene);
        DrawKinds(left, top + kLabel + 8);
    }

    bool Write(const std::filesystem::path& out) {
        return cairo_surface_write_to_png(surface_, out.c_str()) == CAIRO_STATUS_SUCCESS;
    }

private:
    static cairo_surface_t* LoadSurface(int index) {
        return cairo_image_surface_create_from_png(MemberFile(index).c_str());
    }

    void Cell(cairo_surface_t* s, double sx, double sy, double w, double h, double x, double y) {
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, s, x - sx, y - sy);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    static int RowHeight(const Group& g) { return g.w == 64 ? 40 : std::max(g.h, 20); }
    static int Rows(const Group& g) {
        int perRow = std::min(g.count, kFieldW / g.pitch);
        return (g.count + perRow - 1) / perRow;
    }

    // Rows of kinds at game size spread down the whole field, the lasers in the middle drawn
    // adding light.
    void DrawKinds(double left, double top) {
        constexpr int kLaserHeight = 128;
        double used = kLaserHeight;
        for (const Group& g : kGroups)
            used += Rows(g) * RowHeight(g);
        double gap = (kFieldH - 16 - used) / std::size(kGroups);
        double y = top;
        for (std::size_t k = 0; k < std::size(kGroups); ++k) {
            const Group& g = kGroups[k];
            int perRow = std::min(g.count, kFieldW / g.pitch);
            for (int i = 0; i < g.count; ++i) {
                double cx = left + (i % perRow + 0.5) * g.pitch;
                double cy = y + (i / perRow + 0.5) * RowHeight(g);
                Cell(sheets_[k], (i % g.columns) * g.w, (i / g.columns) * g.h, g.w, g.h,
                     cx - g.w / 2.0, cy - g.h / 2.0);
            }
            y += Rows(g) * RowHeight(g) + gap;
            if (k == std::size(kGroups) / 2) {
                DrawLasers(left, y);
                y += kLaserHeight + gap;
            }
        }
    }

    void DrawLasers(double left, double y) {
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
        for (int kind = 0; kind < 14; ++kind) {
            double sx = kind < 7 ? 32 + 64 * kind : 64 * (kind - 7);
            Cell(lasers_, sx, 0, 32, 128, left + 4 + kind * 36, y);
        }
        cairo_restore(cr_);
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::vector<cairo_surface_t*> sheets_;
    cairo_surface_t* lasers_;
    int n_ = 0;
};

TEST(Readability, EveryBulletKindReadsOverTheBrightestAndDarkestScenery) {
    Patches patches;
    {
        Sheet sheet(int(std::size(kScenery)));
        for (const Scenery& s : kScenery) {
            SceneTesting::SceneRunner runner(s.scene);
            ASSERT_TRUE(runner.RunTo(s.step)) << s.scene;
            Field f = FieldOf(runner.DrawFrame(true));
            AddPatches(f, s.scene, patches);
            sheet.Add(f, s.scene);
        }
        EXPECT_TRUE(
            sheet.Write(std::filesystem::path(KARVELLE_ASSETS_OUT) / "contact_readability.png"));
    }
    SceneTesting::ReleaseSheetFonts();
    std::printf("brightest patch L %.3f (%s), darkest L %.3f (%s)\n", Luminance(patches.brightest),
                patches.brightScene.c_str(), Luminance(patches.darkest), patches.darkScene.c_str());
    for (const Group& g : kGroups) {
        Image img = Load(g.index);
        ASSERT_GE(img.w, g.w * g.columns) << g.what;
        const Rgb over[2] = {patches.brightest, patches.darkest};
        double fill = 1, least[2] = {1e9, 1e9};
        for (int i = 0; i < g.count; ++i) {
            std::string kind = std::string(g.what) + ", kind " + std::to_string(g.firstKind + i);
            for (int k = 0; k < 2; ++k) {
                Reading r = Read(img, g, i, over[k]);
                std::string on = k ? " on the darkest" : " on the brightest";
                EXPECT_GE(r.fill, g.fill) << kind << ": visible extent" << on;
                EXPECT_GE(r.contrast, kMinContrast) << kind << ": contrast" << on;
                fill = std::min(fill, r.fill);
                least[k] = std::min(least[k], r.contrast);
            }
        }
        std::printf("%-13s least fill %.2f, least contrast on bright %.2f, on dark %.2f\n", g.what,
                    fill, least[0], least[1]);
    }
}

} // namespace
} // namespace Assets
