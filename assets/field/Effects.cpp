// The explosion frames of a destroyed enemy and the magic circles of the stage effects. Both are
// drawn additively and translucent, so bullets stay visible through them.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

// The frame is drawn 64 px above the enemy: the blast centre sits at (128, 192) of a frame,
// and everything stays within 62 px below it.
constexpr double kBlastX = 128, kBlastY = 192, kReach = 62;

struct Spark {
    double angle, speed, size;
};

// Colour of burning gas by heat 0..1, for the additive blast.
Rgba BlastColour(double heat) {
    Rgba cool = Hex(0xC02810), warm = Hex(0xFF8A20), hot = Hex(0xFFE8A0);
    if (heat < 0.5) return cool.mix(warm, heat * 2);
    return warm.mix(hot, Clamp01(heat * 2 - 1)).mix(Palette::kWhite, Clamp01(heat * 3 - 2.2));
}

void Puff(cairo_t* cr, double x, double y, double r, const Rgba& c, double alpha) {
    Circle(cr, x, y, r);
    FillRadial(cr, x, y, r,
               {{0, c.withAlpha(alpha)}, {0.45, c.withAlpha(alpha * 0.6)}, {1, c.withAlpha(0)}});
}

void BlastFrame(cairo_t* cr, double x, double y, int n, const Spark* sparks, int count) {
    CellClip clip(cr, x, y, 256, 256);
    double t = n / 30.0, cx = x + kBlastX, cy = y + kBlastY; // the last frame keeps a glimmer
    double fade = 1 - t, grow = 1 - std::pow(1 - t, 3);
    // A white flash in the first frames.
    if (n < 6) Puff(cr, cx, cy, 30 + 6 * n, Palette::kWhite, 0.85 * (1 - n / 6.0));
    // Billows of burning gas pushed outwards, cooling from white to red.
    for (int k = 0; k < count; ++k) {
        const Spark& s = sparks[k];
        double d = (6 + 24 * s.size) * grow, r = (10 + 12 * s.size) * (0.6 + 0.6 * grow);
        r = std::min(r, kReach - d);
        double heat = Clamp01(1.1 - 1.2 * t - 0.25 * s.size);
        Puff(cr, cx + std::cos(s.angle) * d, cy + std::sin(s.angle) * d - 10 * t * s.size, r,
             BlastColour(heat), 0.55 * std::pow(fade, 1.3));
    }
    // Shock ring.
    double ring = 10 + (kReach - 12) * grow;
    Circle(cr, cx, cy, ring);
    SetColour(cr, Hex(0xFFE0B0, 0.7 * fade * fade));
    cairo_set_line_width(cr, 1 + 6 * fade);
    cairo_stroke(cr);
    // Sparks streak outwards and slow down.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < count; ++k) {
        const Spark& s = sparks[k];
        double d = std::min(kReach - 3, s.speed * grow), tail = std::max(1.0, 16 * fade * s.size);
        double ca = std::cos(s.angle + 0.5), sa = std::sin(s.angle + 0.5);
        cairo_move_to(cr, cx + ca * d, cy + sa * d);
        cairo_line_to(cr, cx + ca * std::max(0.0, d - tail), cy + sa * std::max(0.0, d - tail));
        SetColour(cr, Hex(0xFFF0C8, 0.95 * fade));
        cairo_set_line_width(cr, 0.8 + 2.2 * s.size * fade);
        cairo_stroke(cr);
    }
    // Embers drift upwards out of the blast as it fades.
    for (int k = 0; k < count / 2; ++k) {
        const Spark& s = sparks[k];
        double rise = (40 + 80 * s.size) * t, ex = cx + std::cos(s.angle) * (10 + 30 * s.size * t);
        Puff(cr, ex, cy - rise - 10 * s.size, 2 + 4 * s.size * fade, Hex(0xFFB060),
             0.8 * std::sin(M_PI * t));
    }
}

// A magic circle of radius r: two rings with rune marks between them and a star inside.
void MagicCircle(cairo_t* cr, double cx, double cy, double r, int points, const Rgba& colour) {
    Circle(cr, cx, cy, r);
    FillRadial(
        cr, cx, cy, r,
        {{0, colour.withAlpha(0.25)}, {0.7, colour.withAlpha(0.1)}, {1, colour.withAlpha(0)}});
    Circle(cr, cx, cy, r * 0.93);
    GlowStroke(cr, colour, r * 0.04, r * 0.03);
    Circle(cr, cx, cy, r * 0.72);
    GlowStroke(cr, colour, r * 0.03, r * 0.02);
    for (int k = 0; k < 16; ++k) {
        double a = k * kTau / 16, m = r * 0.825;
        double px = cx + m * std::cos(a), py = cy + m * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a + M_PI / 2);
        double s = r * 0.05;
        if (k % 2) {
            cairo_move_to(cr, -s, -s);
            cairo_line_to(cr, s, s);
            cairo_move_to(cr, s, -s);
            cairo_line_to(cr, -s, s);
        } else {
            cairo_move_to(cr, -s, s);
            cairo_line_to(cr, 0, -s);
            cairo_line_to(cr, s, s);
        }
        cairo_restore(cr);
        Stroke(cr, colour.mix(Palette::kWhite, 0.4), r * 0.025);
    }
    if (points == 6) {
        Star(cr, cx, cy, 3, r * 0.72, 0, -M_PI / 2);
        Star(cr, cx, cy, 3, r * 0.72, 0, M_PI / 2);
    } else {
        Star(cr, cx, cy, points, r * 0.72, r * 0.275);
    }
    GlowStroke(cr, colour, r * 0.03, r * 0.02);
    Circle(cr, cx, cy, r * 0.18);
    GlowStroke(cr, colour.mix(Palette::kWhite, 0.3), r * 0.025, r * 0.02);
}

} // namespace

Bytes MakeEnemyDeath() {
    Canvas c(1280, 1536);
    Rng rng(53);
    Spark sparks[18];
    for (Spark& s : sparks)
        s = {rng.range(0, kTau), rng.range(35, 75), rng.range(0.3, 1)};
    Cells(5, 6, 256, 256,
          [&](int n, double x, double y) { BlastFrame(c.cr(), x, y, n, sparks, 18); });
    return c.png();
}

// The stage circle at (0,0) and the small effect circle at (128,64), each in a 64-px cell.
Bytes MakeMagicCircle() {
    Canvas c(256, 128);
    MagicCircle(c.cr(), 32, 32, 30, 5, Hex(0xFF6F9C, 0.9));
    MagicCircle(c.cr(), 160, 96, 30, 6, Hex(0x63D8F2, 0.9));
    return c.png();
}

} // namespace Assets
