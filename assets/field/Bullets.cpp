// Enemy bullet sheets, the spawn glows and the laser sheet. Colour c of every 16-colour sheet is
// BulletColour(c); elongated bullets point up in their cells; every cell keeps a clear margin.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using FieldArt::Cells;
using FieldArt::Orb;

Bytes BallSheet(int cell, double radius, double core) {
    Canvas c(cell * 4, cell * 4);
    Cells(4, 4, cell, cell, [&](int i, double x, double y) {
        Orb(c.cr(), x + cell / 2.0, y + cell / 2.0, radius, BulletColour(i), core);
    });
    return c.png();
}

// An elongated shape pointing up, from a list of (x, y) in a unit box centred on the cell.
void Outline(cairo_t* cr, double cx, double cy, double w, double h, const double (*pts)[2], int n) {
    for (int k = 0; k < n; ++k) {
        double x = cx + pts[k][0] * w / 2, y = cy + pts[k][1] * h / 2;
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Gleam(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, c.r * 0.55, c.g * 0.55, c.b * 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Rgba{c.r * 0.4, c.g * 0.4, c.b * 0.4, 1});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    (void)cy;
    (void)h;
}

const double kCrystal[6][2] = {{0, -1}, {0.6, -0.45}, {0.6, 0.5}, {0, 1}, {-0.6, 0.5}, {-0.6, -0.45}};
const double kDiamond[4][2] = {{0, -1}, {0.75, 0}, {0, 1}, {-0.75, 0}};
const double kBlade[7][2] = {{0, -1}, {0.55, -0.4}, {0.45, 0.45}, {0.9, 0.55}, {-0.9, 0.55},
                             {-0.45, 0.45}, {-0.55, -0.4}};

}  // namespace

Bytes MakeColourBalls() { return BallSheet(32, 11, 0.35); }
Bytes MakeSmallBalls() { return BallSheet(8, 3.5, 0.3); }
Bytes MakeMediumBalls() { return BallSheet(16, 7, 0.4); }
Bytes MakeLargeBalls() { return BallSheet(32, 15, 0.5); }

Bytes MakeThinBalls() {
    Canvas c(64, 64);
    Cells(4, 4, 16, 16, [&](int i, double x, double y) {
        cairo_t* cr = c.cr();
        cairo_arc(cr, x + 8, y + 8, 5, 0, 2 * M_PI);
        SetColour(cr, BulletColour(i));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_arc(cr, x + 8, y + 8, 3, 0, 2 * M_PI);
        SetColour(cr, Palette::kWhite);
        cairo_fill(cr);
    });
    return c.png();
}

Bytes MakeCrystals() {
    Canvas c(256, 256);
    Cells(4, 4, 64, 64, [&](int i, double x, double y) {
        Outline(c.cr(), x + 32, y + 32, 14, 30, kCrystal, 6);
        Gleam(c.cr(), x + 32, y + 32, 14, 30, BulletColour(i));
    });
    return c.png();
}

Bytes MakeDiamonds() {
    Canvas c(64, 64);
    Cells(4, 4, 16, 16, [&](int i, double x, double y) {
        Outline(c.cr(), x + 8, y + 8, 10, 13, kDiamond, 4);
        Gleam(c.cr(), x + 8, y + 8, 10, 13, BulletColour(i));
    });
    return c.png();
}

Bytes MakeSlugs() {
    Canvas c(64, 32);
    Cells(8, 4, 8, 8, [&](int i, double x, double y) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, x + 4, y + 4);
        cairo_scale(cr, 0.6, 1.0);
        cairo_arc(cr, 0, 0, 3, 0, 2 * M_PI);
        cairo_restore(cr);
        Gleam(cr, x + 4, y + 4, 4, 6, BulletColour(i / 2));
    });
    return c.png();
}

Bytes MakeRice() {
    Canvas c(64, 64);
    Cells(8, 3, 8, 16, [&](int i, double x, double y) {
        int colour = i / 4;
        if (colour == 4) colour = 5;
        else if (colour == 5) colour = 4;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, x + 4, y + 8);
        cairo_scale(cr, 2.6, 6.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        Gleam(cr, x + 4, y + 8, 5, 13, BulletColour(colour));
    });
    return c.png();
}

Bytes MakeKnife() {
    Canvas c(16, 32);
    Outline(c.cr(), 8, 15, 8, 26, kBlade, 7);
    Gleam(c.cr(), 8, 15, 8, 26, Hex(0xC8D4E8));
    cairo_rectangle(c.cr(), 6.5, 23, 3, 6);
    SetColour(c.cr(), Hex(0x6A4A8A));
    cairo_fill(c.cr());
    return c.png();
}

Bytes MakeKnife2() {
    Canvas c(16, 32);
    Outline(c.cr(), 8, 14, 10, 26, kBlade, 7);
    Gleam(c.cr(), 8, 14, 10, 26, Hex(0xFF8AA0));
    cairo_rectangle(c.cr(), 6.5, 22, 3, 8);
    SetColour(c.cr(), Hex(0x3A2A5A));
    cairo_fill(c.cr());
    return c.png();
}

Bytes MakeSpawnGlows() {
    Canvas c(128, 128);
    Cells(4, 4, 32, 32, [&](int i, double x, double y) {
        cairo_t* cr = c.cr();
        FillGlow(cr, x + 16, y + 16, 15, BulletColour(i).withAlpha(0.8), 0.0);
        cairo_arc(cr, x + 16, y + 16, 11, 0, 2 * M_PI);
        SetColour(cr, BulletColour(i).mix(Palette::kWhite, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    return c.png();
}

// Column k: a body (rows 0-37) uniform down its length, and a cap (rows 38-127) whose bottom
// row is the outer tip.
Bytes MakeLasers() {
    Canvas c(512, 128);
    const int colours[14] = {0, 2, 3, 5, 7, 9, 11, 1, 4, 6, 8, 10, 12, 15};
    c.shade([&](double px, double py) -> Rgba {
        int column = static_cast<int>(px) / 32;  // kinds 0-6 in odd columns, 7-13 in even ones
        int k = column % 2 ? (column - 1) / 2 : 7 + column / 2;
        if (k < 0 || k > 13 || (column % 2 && k > 6)) return {0, 0, 0, 0};
        Rgba col = BulletColour(colours[k]);
        double u = std::fabs((px - column * 32) - 16) / 16;  // 0 at the centre, 1 at the edge
        double width = py < 38 ? 1.0 : std::max(0.05, 1 - (py - 38) / 90.0);
        double d = u / width;
        if (d >= 1) return {0, 0, 0, 0};
        double core = std::exp(-d * d * 18), glow = 1 - d;
        Rgba out = col.mix(Palette::kWhite, core);
        out.a = std::min(1.0, glow * 0.9 + core * 0.3);
        return out;
    });
    return c.png();
}

}  // namespace Assets
