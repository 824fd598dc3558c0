// The stage enemies: spinners, needles, winged eyes, dark balls, eyes and the animated flames.
// Bodies have dark outlines and bright centres, so they stand out from bullets and scenery.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

const Rgba kLine = Hex(0x120E26);

// A pinwheel of four curved blades round a glowing hub; radius r.
void Spinner(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * kTau / 4);
        cairo_move_to(cr, 0, -r * 0.3);
        cairo_curve_to(cr, r * 0.45, -r * 0.55, r * 0.75, -r * 0.75, r * 0.2, -r);
        cairo_curve_to(cr, r * 0.05, -r * 0.7, -r * 0.15, -r * 0.5, -r * 0.32, -r * 0.28);
        cairo_close_path(cr);
        cairo_restore(cr);
        FillLinear(cr, cx - r, cy - r, cx + r, cy + r,
                   {{0, Hex(0xB8F4FF)}, {0.5, Hex(0x36B8D8)}, {1, Hex(0x1A5A8A)}}, true);
        Stroke(cr, kLine, 1.2);
    }
    Circle(cr, cx, cy, r * 0.36);
    FillStroke(cr, Hex(0x243060), kLine, 1.2);
    Circle(cr, cx, cy, r * 0.22);
    FillRadial(cr, cx, cy, r * 0.22,
               {{0, Palette::kWhite}, {0.4, Hex(0xFFB0C8)}, {1, Hex(0xE0305A)}});
}

// A ball of spikes; the tips are pale so the outline reads when it turns.
void SpikeBall(cairo_t* cr, double cx, double cy, int spikes, double r, const Rgba& body) {
    Star(cr, cx, cy, spikes, r, r * 0.58, -M_PI / 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    FillRadial(cr, cx, cy, r, {{0, body}, {0.6, body}, {1, body.mix(Palette::kWhite, 0.6)}}, true);
    Stroke(cr, kLine, 1.2);
    Circle(cr, cx, cy, r * 0.5);
    FillRadial(cr, cx - r * 0.15, cy - r * 0.15, r * 0.55,
               {{0, body.mix(Palette::kWhite, 0.7)}, {0.6, body}, {1, Shade(body, 0.45)}}, true);
    Stroke(cr, kLine, 1);
    Circle(cr, cx, cy, r * 0.16);
    SetColour(cr, Palette::kWhite);
    cairo_fill(cr);
}

// An eyeball of radius r whose iris sits dy below the centre (0: looking straight out).
void Eyeball(cairo_t* cr, double cx, double cy, double r, double dy, const Rgba& iris) {
    Circle(cr, cx, cy, r);
    SetColour(cr, kLine);
    cairo_fill(cr);
    Circle(cr, cx, cy, r - 1.2);
    FillRadial(cr, cx - r * 0.25, cy - r * 0.3, r * 1.2,
               {{0, Palette::kWhite}, {0.55, Hex(0xEDE8F6)}, {1, Hex(0x9A8CB8)}});
    double ir = r * 0.42, iy = cy + dy;
    Circle(cr, cx, iy, ir);
    FillRadial(cr, cx, iy, ir,
               {{0, Hex(0x200008)}, {0.35, Shade(iris, 0.6)}, {0.8, iris}, {1, Shade(iris, 0.5)}},
               true);
    Stroke(cr, kLine, 1);
    Circle(cr, cx, iy, ir * 0.42);
    SetColour(cr, Hex(0x08020A));
    cairo_fill(cr);
    Circle(cr, cx - ir * 0.35, iy - ir * 0.35, std::max(0.8, ir * 0.2));
    SetColour(cr, Palette::kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

// A feathered wing from a root point, its scalloped trailing edge through `edge`.
void Wing(cairo_t* cr, double rx, double ry, double tipX, double tipY, double c1x, double c1y,
          const double (*edge)[2], int n) {
    cairo_move_to(cr, rx, ry);
    cairo_curve_to(cr, c1x, c1y, (c1x + tipX) / 2, tipY, tipX, tipY);
    double px = tipX, py = tipY;
    for (int k = 0; k < n; ++k) {
        double qx = edge[k][0], qy = edge[k][1];
        // Each feather bulges out of the line between its neighbours.
        double mx = (px + qx) / 2, my = (py + qy) / 2, nx = -(qy - py) * 0.35,
               ny = (qx - px) * 0.35;
        cairo_curve_to(cr, mx + nx, my + ny, mx + nx, my + ny, qx, qy);
        px = qx;
        py = qy;
    }
    cairo_close_path(cr);
    FillLinear(cr, rx, ry, tipX, tipY,
               {{0, Hex(0xB0A4E8)}, {0.5, Hex(0xE4DEFF)}, {1, Palette::kWhite}}, true);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, kLine, 1.3);
    for (int k = 0; k + 1 < n; ++k) {
        cairo_move_to(cr, rx - 4, ry + (ry > 48 ? 1 : -1));
        cairo_line_to(cr, edge[k][0], edge[k][1]);
    }
    Stroke(cr, Hex(0x6A5CA8, 0.7), 0.8);
}

// A dark ball with a violet aura and a rim of light, drawn unscaled at its centre.
void DarkBall(cairo_t* cr, double c, double r) {
    Circle(cr, c, c, r);
    FillRadial(cr, c, c, r,
               {{0, Hex(0x8A50FF, 0.9)}, {0.7, Hex(0x8A50FF, 0.55)}, {1, Hex(0x8A50FF, 0)}});
    double body = r * 0.74;
    Circle(cr, c, c, body);
    FillRadial(
        cr, c, c, body,
        {{0, Hex(0x000000)}, {0.7, Hex(0x0C0620)}, {0.92, Hex(0x3A1A7A)}, {1, Hex(0xC8A0FF)}});
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, c, c, body * (0.45 + 0.15 * k), k * 2.1, k * 2.1 + 1.8);
        Stroke(cr, Hex(0x7A4AE0, 0.55), 1.2);
    }
    Circle(cr, c - body * 0.35, c - body * 0.4, body * 0.12);
    SetColour(cr, Hex(0xE0D0FF, 0.7));
    cairo_fill(cr);
}

// Colour of a flame by its heat 0..1.
Rgba FireColour(double heat) {
    static const Stop kRamp[] = {{0, Hex(0x801010)},
                                 {0.3, Hex(0xE03A18)},
                                 {0.55, Hex(0xFF8A20)},
                                 {0.8, Hex(0xFFE070)},
                                 {1, Hex(0xFFFFF0)}};
    for (int k = 1; k < 5; ++k) {
        if (heat <= kRamp[k].at) {
            double t = (heat - kRamp[k - 1].at) / (kRamp[k].at - kRamp[k - 1].at);
            return kRamp[k - 1].colour.mix(kRamp[k].colour, Clamp01(t));
        }
    }
    return kRamp[4].colour;
}

// Frame t (0..1) of the flame loop at local pixel (x, y) of a 128 x 128 cell: a round body
// narrowing into tongues. The noise scrolls up by exactly one period over the loop, so the last
// frame runs into the first.
Rgba FlamePixel(double x, double y, double t) {
    double n = TileNoise(x / 128, y / 256 + t, 6, 4, 40);
    double m = TileNoise(x / 128 + 0.37, y / 192 + 2 * t, 8, 3, 41);
    double turb = (n - 0.5) + 0.5 * (m - 0.5);
    double ny = (y - 82) / 27, lift = Clamp01(-ny / 2.5);
    double nx = (x - 64) / 27 + turb * (0.3 + 1.6 * lift);
    double width = ny >= 0 ? 1 : std::max(0.04, 1 + ny * 0.32);
    double dy = ny >= 0 ? ny : 0;
    double heat =
        1 - std::sqrt(nx * nx / (width * width) + dy * dy) - 0.3 * lift + turb * (0.5 + 1.1 * lift);
    if (heat <= 0) return {0, 0, 0, 0};
    Rgba c = FireColour(Clamp01(heat * 1.5));
    // Tongues that reach the cell edge fade out instead of being cut.
    double edge = SmoothStep(1, 22, y) * SmoothStep(1, 10, x) * SmoothStep(127, 117, x) *
                  SmoothStep(127, 117, y);
    c.a = SmoothStep(0, 0.12, heat) * edge;
    return c;
}

} // namespace

// Only the third cell is cut; the others hold the same spinner.
Bytes MakeSpinner() {
    Canvas c(128, 32);
    for (int k = 0; k < 4; ++k)
        Spinner(c.cr(), 16 + 32.0 * k, 16, 13.5);
    return c.png();
}

Bytes MakeNeedle() {
    Canvas c(96, 64);
    const Rgba bodies[6] = {Hex(0x8A50FF), Hex(0x36B8D8), Hex(0xE04070),
                            Hex(0x4CC060), Hex(0xFF9A30), Hex(0xC050F0)};
    Cells(3, 2, 32, 32, [&](int i, double x, double y) {
        SpikeBall(c.cr(), x + 16, y + 16, 10 + (i % 2) * 2, 13, bodies[i]);
    });
    return c.png();
}

// The wings' roots are the right edges of their cells at the body centre (64, 48); the eye's
// pupil faces the bottom of its cell.
Bytes MakeWingedEye() {
    Canvas c(64, 128);
    cairo_t* cr = c.cr();
    const double upper[][2] = {{9, 19}, {16, 30}, {27, 38}, {40, 43}, {52, 46}, {63, 47}};
    {
        CellClip clip(cr, 0, 0, 64, 48);
        Wing(cr, 63, 45, 2, 3, 50, 28, upper, 6);
    }
    const double lower[][2] = {{14, 72}, {28, 77}, {42, 73}, {54, 64}, {63, 55}};
    {
        CellClip clip(cr, 0, 48, 64, 32);
        Wing(cr, 63, 49, 3, 62, 44, 50, lower, 5);
    }
    Eyeball(cr, 16, 112, 14.5, 6.5, Hex(0xE03048));
    return c.png();
}

Bytes MakeDarkMatterLarge() {
    Canvas c(64, 64);
    DarkBall(c.cr(), 32, 31);
    return c.png();
}

Bytes MakeDarkMatter() {
    Canvas c(32, 32);
    DarkBall(c.cr(), 16, 15);
    return c.png();
}

Bytes MakeEye() {
    Canvas c(32, 32);
    Eyeball(c.cr(), 16, 16, 14.5, 0, Hex(0x36B8D8));
    return c.png();
}

// The stage-1 mid-boss: the white in the top cell, the pupil alone and centred in the lower one.
Bytes MakeEye2() {
    Canvas c(64, 128);
    cairo_t* cr = c.cr();
    Circle(cr, 32, 32, 31);
    SetColour(cr, kLine);
    cairo_fill(cr);
    Circle(cr, 32, 32, 29.5);
    FillRadial(
        cr, 25, 24, 40,
        {{0, Palette::kWhite}, {0.5, Hex(0xF0E6F0)}, {0.85, Hex(0xD8A8C0)}, {1, Hex(0xA05070)}});
    Rng rng(112);
    for (int k = 0; k < 9; ++k) {
        double a = rng.range(0, kTau), len = rng.range(9, 15);
        double x0 = 32 + 29 * std::cos(a), y0 = 32 + 29 * std::sin(a);
        double bend = rng.range(-0.35, 0.35);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, 32 + (29 - len * 0.5) * std::cos(a + bend),
                       32 + (29 - len * 0.5) * std::sin(a + bend),
                       32 + (29 - len) * std::cos(a - bend), 32 + (29 - len) * std::sin(a - bend),
                       32 + (29 - len) * std::cos(a + bend * 2),
                       32 + (29 - len) * std::sin(a + bend * 2));
        Stroke(cr, Hex(0xC03050, 0.6), 0.9);
    }
    double cy = 96;
    Circle(cr, 32, cy, 15);
    SetColour(cr, kLine);
    cairo_fill(cr);
    Circle(cr, 32, cy, 14);
    FillRadial(
        cr, 32, cy, 14,
        {{0, Hex(0xFFE070)}, {0.35, Hex(0xF08A20)}, {0.8, Hex(0xC02030)}, {1, Hex(0x600818)}});
    for (int k = 0; k < 16; ++k) {
        double a = k * kTau / 16;
        cairo_move_to(cr, 32 + 6.5 * std::cos(a), cy + 6.5 * std::sin(a));
        cairo_line_to(cr, 32 + 12.5 * std::cos(a), cy + 12.5 * std::sin(a));
    }
    Stroke(cr, Hex(0x400010, 0.45), 0.8);
    Ellipse(cr, 32, cy, 3.2, 7);
    SetColour(cr, Hex(0x050005));
    cairo_fill(cr);
    Circle(cr, 27, cy - 5, 2.4);
    SetColour(cr, Palette::kWhite.withAlpha(0.9));
    cairo_fill(cr);
    return c.png();
}

// Thirty frames of a looping fire spirit, centred on each cell, with two dark eyes.
Bytes MakeFlame() {
    Canvas c(640, 768);
    c.shade([](double px, double py) -> Rgba {
        int cx = static_cast<int>(px) / 128, cy = static_cast<int>(py) / 128;
        double x = px - cx * 128, y = py - cy * 128;
        if (x < 1 || x > 127 || y < 1 || y > 127) return {0, 0, 0, 0};
        return FlamePixel(x, y, (cy * 5 + cx) / 30.0);
    });
    cairo_t* cr = c.cr();
    Cells(5, 6, 128, 128, [&](int i, double x, double y) {
        double bob = 1.5 * std::sin(i * kTau / 30 * 2);
        for (int s = -1; s <= 1; s += 2) {
            Ellipse(cr, x + 64 + s * 7.5, y + 86 + bob, 3.2, 5);
            SetColour(cr, Hex(0x3A0808, 0.9));
            cairo_fill(cr);
            Circle(cr, x + 64 + s * 7.5 - 1, y + 84 + bob, 1.2);
            SetColour(cr, Palette::kWhite.withAlpha(0.85));
            cairo_fill(cr);
        }
    });
    return c.png();
}

} // namespace Assets
