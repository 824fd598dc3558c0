// The player's ship, options, shots, barrier and slow-mode aura. Shots point up: the game turns
// them to their heading. Everything drawn turned or scaled keeps a 1-px clear margin.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

const Rgba kHull = Hex(0xE6EAF8);
const Rgba kHullShade = Hex(0x7C84B0);
const Rgba kOutline = Hex(0x10122A);
const Rgba kGlass = Hex(0x63D8F2);
const Rgba kAccent = Hex(0xFF6F9C);
const Rgba kEngine = Hex(0x7FE6FF);

// Builds the ship's hull path, the left half mirrored; squeeze is the roll foreshortening.
void HullPath(cairo_t* cr, double squeeze) {
    static const double kHalf[][2] = {{0, -25}, {3.5, -17}, {5.5, -7}, {8, -3},
                                      {22, 8},  {22, 12},   {17, 13},  {7, 10},
                                      {9, 18},  {6.5, 19},  {3.5, 14}, {0, 15}};
    constexpr int n = sizeof kHalf / sizeof kHalf[0];
    cairo_save(cr);
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, kHalf[0][0], kHalf[0][1]);
    for (int k = 1; k < n; ++k)
        cairo_line_to(cr, kHalf[k][0], kHalf[k][1]);
    for (int k = n - 2; k >= 1; --k)
        cairo_line_to(cr, -kHalf[k][0], kHalf[k][1]);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void EngineFlame(cairo_t* cr, double x, double y, double length) {
    Ellipse(cr, x, y + length * 0.45, 3.2, length * 0.6);
    FillRadial(cr, x, y, length * 1.05,
               {{0, Palette::kWhite},
                {0.25, kEngine},
                {0.7, kEngine.withAlpha(0.45)},
                {1, kEngine.withAlpha(0)}});
}

// bank: -3 (hard left) .. 3 (hard right); flame: engine length factor.
void Ship(cairo_t* cr, double cx, double cy, int bank, double flame) {
    double roll = bank * 0.27;
    double squeeze = std::cos(roll), side = std::sin(roll);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int s = -1; s <= 1; s += 2)
        EngineFlame(cr, s * 5 * squeeze, 17, 7 + 7 * flame);
    HullPath(cr, squeeze);
    // The light comes from the upper left; rolling shows more of one side.
    FillLinear(cr, -22 * squeeze, 0, 22 * squeeze, 0,
               {{0, kHullShade.mix(kHull, 0.4 - 0.25 * side)},
                {0.5 + 0.3 * side, kHull},
                {1, kHullShade.mix(kHull, 0.25 + 0.25 * side)}},
               true);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, kOutline, 1.6);
    // Leading-edge stripes on the wings.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 8.5 * squeeze, -1.5);
        cairo_line_to(cr, s * 20.5 * squeeze, 8.6);
        Stroke(cr, kAccent, 2);
        cairo_move_to(cr, s * 6.5 * squeeze, 10.5);
        cairo_line_to(cr, s * 8 * squeeze, 16.5);
        Stroke(cr, kAccent.mix(kOutline, 0.3), 1.4);
    }
    // Canopy, shifted toward the side the ship rolls to.
    double gx = 1.8 * side;
    Ellipse(cr, gx, -11, 2.8 * (0.75 + 0.25 * squeeze), 6);
    FillLinear(cr, gx, -17, gx, -5, {{0, Palette::kWhite}, {0.35, kGlass}, {1, Hex(0x2A4A9A)}},
               true);
    Stroke(cr, kOutline, 1);
    // The core marks the point the bullets must miss.
    Circle(cr, 0, 1, 3.1);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    Circle(cr, 0, 1, 2.2);
    FillRadial(cr, 0, 1, 2.2, {{0, Palette::kWhite}, {0.5, Hex(0xFFD0E0)}, {1, kAccent}});
    cairo_restore(cr);
}

// A bolt pointing up: a round bright head near the top and a tail tapering downwards.
Bytes Bolt(int w, int h, const Rgba& colour, double head, double fullWidth) {
    Canvas c(w, h);
    c.shade([&](double x, double y) -> Rgba {
        double v = (y - 1) / (h - 2), u = (x - w / 2.0) / ((w - 2) / 2.0 * fullWidth);
        if (v <= 0 || v >= 1) return {0, 0, 0, 0};
        double hw = v < head ? std::sqrt(v / head) : std::pow(1 - (v - head) / (1 - head), 0.7);
        if (hw <= 0) return {0, 0, 0, 0};
        double d = std::fabs(u) / hw;
        if (d >= 1) return {0, 0, 0, 0};
        double bright = std::exp(-d * d * 3.5) * (1 - 0.55 * v);
        Rgba out = colour.mix(Palette::kWhite, Clamp01(bright * 1.2));
        out.a = Clamp01((1 - d * d) * (1.15 - 0.6 * v));
        return out;
    });
    return c.png();
}

// A glowing ring with a bright thin line, for the barrier and the aura.
void Halo(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& colour) {
    Circle(cr, cx, cy, r);
    GlowStroke(cr, colour, width, width * 1.2);
}

} // namespace

Bytes MakeShip() {
    Canvas c(256, 256);
    static const double kFlicker[4] = {0.8, 0.55, 0.95, 0.65};
    Cells(4, 4, 64, 64, [&](int i, double x, double y) {
        int col = i % 4, row = i / 4;
        int bank = 0;
        if (row == 0)
            bank = col; // banking right
        else if (col == 0)
            bank = -row; // banking left
        else if (row != col)
            return; // unused cells stay empty
        CellClip clip(c.cr(), x, y, 64, 64);
        Ship(c.cr(), x + 32, y + 32, bank, row == col ? kFlicker[row] : 0.7);
    });
    return c.png();
}

// Shown at 0.3 and turned: a gem with three fins, so the spin shows even that small.
Bytes MakeOption() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 3; ++k) {
        double a = k * kTau / 3 - M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 14, -6);
        cairo_curve_to(cr, 21, -6, 27, -2, 28, 3.5);
        cairo_curve_to(cr, 23, 2, 19, 4, 14, 7);
        cairo_close_path(cr);
        cairo_restore(cr);
        FillStroke(cr, kAccent, kOutline, 2);
    }
    Circle(cr, 32, 32, 17);
    SetColour(cr, kOutline);
    cairo_fill(cr);
    Circle(cr, 32, 32, 14.5);
    FillRadial(cr, 28, 28, 19,
               {{0, Palette::kWhite},
                {0.3, kGlass.mix(Palette::kWhite, 0.4)},
                {0.8, Hex(0x4F64FF)},
                {1, Hex(0x2A2A80)}});
    Circle(cr, 32, 32, 5);
    SetColour(cr, Palette::kWhite);
    cairo_fill(cr);
    return c.png();
}

Bytes MakeShot() {
    return Bolt(16, 32, Hex(0x8FE4FF), 0.22, 0.8);
}
Bytes MakeSubShot() {
    return Bolt(16, 32, Hex(0x6CF09A), 0.3, 0.6);
}
Bytes MakeSubShotRed() {
    return Bolt(16, 32, Hex(0xFF5060), 0.3, 0.75);
}
Bytes MakePoweredShot() {
    return Bolt(16, 32, Hex(0xFFC860), 0.25, 1.0);
}
Bytes MakeHomingShot() {
    return Bolt(16, 16, Hex(0xC890FF), 0.4, 0.9);
}

// Drawn additively over the option: a flare with four rays.
Bytes MakeLaserMuzzle() {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    Circle(cr, 16, 16, 14.5);
    FillRadial(cr, 16, 16, 14.5,
               {{0, Palette::kWhite},
                {0.2, kEngine.withAlpha(0.9)},
                {0.55, kEngine.withAlpha(0.3)},
                {1, kEngine.withAlpha(0)}});
    Star(cr, 16, 16, 4, 14.5, 2.2);
    FillRadial(
        cr, 16, 16, 14.5,
        {{0, Palette::kWhite}, {0.6, Palette::kWhite.withAlpha(0.5)}, {1, kEngine.withAlpha(0)}});
    return c.png();
}

// Drawn additively and turned: a faint honeycomb bubble with a bright rim and six sigils, so the
// bullets behind it stay plain to see.
Bytes MakeBarrier() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    const Rgba blue = Hex(0x6F9CFF);
    Circle(cr, 128, 128, 126);
    FillRadial(cr, 128, 128, 126,
               {{0, blue.withAlpha(0.03)},
                {0.7, blue.withAlpha(0.1)},
                {0.93, blue.withAlpha(0.4)},
                {1, blue.withAlpha(0)}});
    cairo_save(cr);
    Circle(cr, 128, 128, 112);
    cairo_clip(cr);
    const double cell = 18, rowStep = cell * std::sqrt(3.0) / 2;
    for (int j = -8; j <= 8; ++j) {
        for (int i = -8; i <= 8; ++i) {
            double hx = 128 + (i + (j % 2 ? 0.5 : 0)) * cell, hy = 128 + j * rowStep;
            double fade = 1 - std::hypot(hx - 128, hy - 128) / 130;
            Star(cr, hx, hy, 6, cell * 0.56, 0, 0);
            Stroke(cr, Hex(0x9FC0FF, 0.08 + 0.25 * (1 - fade)), 1);
        }
    }
    cairo_restore(cr);
    Halo(cr, 128, 128, 117, 2.5, Hex(0xA8C8FF, 0.85));
    for (int k = 0; k < 6; ++k) {
        double a = k * kTau / 6;
        double sx = 128 + 96 * std::cos(a), sy = 128 + 96 * std::sin(a);
        Circle(cr, sx, sy, 9);
        Stroke(cr, Hex(0xD0E0FF, 0.6), 1.5);
        Star(cr, sx, sy, 3, 7, 0, a);
        Stroke(cr, Hex(0xD0E0FF, 0.5), 1.2);
    }
    return c.png();
}

// Drawn with the premultiplied blend, so the sheet keeps its colour multiplied by alpha.
Bytes MakeSlowEffect() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    Circle(cr, 64, 64, 60);
    FillRadial(cr, 64, 64, 60,
               {{0, kAccent.withAlpha(0)},
                {0.75, kAccent.withAlpha(0.05)},
                {0.9, kAccent.withAlpha(0.3)},
                {1, kAccent.withAlpha(0)}});
    Halo(cr, 64, 64, 54, 1.6, Hex(0xFF9AC0, 0.9));
    Circle(cr, 64, 64, 44);
    Stroke(cr, Hex(0xFFC0D8, 0.55), 1);
    for (int k = 0; k < 24; ++k) {
        double a = k * kTau / 24, r0 = k % 3 ? 45.5 : 44, r1 = k % 3 ? 49 : 52;
        cairo_move_to(cr, 64 + r0 * std::cos(a), 64 + r0 * std::sin(a));
        cairo_line_to(cr, 64 + r1 * std::cos(a), 64 + r1 * std::sin(a));
        Stroke(cr, Hex(0xFFD8E8, k % 3 ? 0.5 : 0.85), 1.2);
    }
    Star(cr, 64, 64, 4, 40, 0, 0);
    Stroke(cr, Hex(0xFFB0D0, 0.45), 1);
    Star(cr, 64, 64, 4, 40, 0, M_PI / 4);
    Stroke(cr, Hex(0xFFB0D0, 0.45), 1);
    return c.png(true);
}

} // namespace Assets
