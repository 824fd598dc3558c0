// Scenery textures of the three stages and the boss arenas, and the members no screen shows.
// The tiled textures are built from functions that repeat over the texture, so their left edge
// runs on into their right edge and their top into their bottom.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

Rgba Lerp(const Rgba& a, const Rgba& b, double t) {
    return a.mix(b, Clamp01(t));
}

// Distance from x to the nearest multiple of step: symmetric, so a grid tiles.
double GridDistance(double x, double step) {
    double m = std::fmod(x, step);
    return std::min(m, step - m);
}

// A small invented rune: strokes between points of a 3 x 3 grid of half-size s.
void Rune(cairo_t* cr, double cx, double cy, double s, double turn, Rng& rng) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    int strokes = 2 + static_cast<int>(rng.next() % 3);
    int at = static_cast<int>(rng.next() % 9);
    cairo_move_to(cr, (at % 3 - 1) * s, (at / 3 - 1) * s);
    for (int k = 0; k < strokes; ++k) {
        int to = static_cast<int>(rng.next() % 9);
        if (to == at) to = (to + 4) % 9;
        cairo_line_to(cr, (to % 3 - 1) * s, (to / 3 - 1) * s);
        at = to;
    }
    cairo_restore(cr);
}

// A ring of runes between radii, upright along the ring.
void RuneRing(cairo_t* cr, double c, double r, int count, double size, Rng& rng) {
    for (int k = 0; k < count; ++k) {
        double a = k * kTau / count;
        Rune(cr, c + r * std::cos(a), c + r * std::sin(a), size, a + M_PI / 2, rng);
    }
}

// Drawn additively on a turning quad whose corners are cut: all of it stays inside radius 124. The
// two circles add up under the bullets, so their lines stay half transparent.
void ArenaCircle(cairo_t* cr, int points, const Rgba& colour, std::uint32_t seed) {
    const double c = 128;
    Rng rng(seed);
    Circle(cr, c, c, 124);
    FillRadial(cr, c, c, 124,
               {{0, colour.withAlpha(0.18)},
                {0.6, colour.withAlpha(0.06)},
                {0.97, colour.withAlpha(0.16)},
                {1, colour.withAlpha(0)}});
    for (double r : {119.0, 104.0}) {
        Circle(cr, c, c, r);
        GlowStroke(cr, colour, 2, 1.5);
    }
    RuneRing(cr, c, 111.5, 36, 3.2, rng);
    Stroke(cr, colour.mix(Palette::kWhite, 0.5), 1.3);
    Circle(cr, c, c, 70);
    GlowStroke(cr, colour, 1.6, 1.2);
    Circle(cr, c, c, 62);
    Stroke(cr, colour.withAlpha(0.7), 1);
    RuneRing(cr, c, 66, 24, 2.2, rng);
    Stroke(cr, colour.mix(Palette::kWhite, 0.4).withAlpha(0.8), 1);
    if (points == 6) {
        Star(cr, c, c, 3, 104, 0, -M_PI / 2);
        Star(cr, c, c, 3, 104, 0, M_PI / 2);
    } else {
        Star(cr, c, c, points, 104, 104 * 0.382);
    }
    GlowStroke(cr, colour, 2.2, 1.5);
    for (int k = 0; k < points; ++k) {
        double a = -M_PI / 2 + k * kTau / points;
        Circle(cr, c + 104 * std::cos(a), c + 104 * std::sin(a), 8);
        GlowStroke(cr, colour.mix(Palette::kWhite, 0.3), 1.4, 1);
    }
    Star(cr, c, c, points * 2, 30, 14, -M_PI / 2);
    GlowStroke(cr, colour.mix(Palette::kWhite, 0.2), 1.4, 1);
    Circle(cr, c, c, 10);
    FillRadial(cr, c, c, 10, {{0, colour.withAlpha(0.5)}, {1, colour.withAlpha(0)}});
}

Bytes SmallSymbol(int points, const Rgba& colour) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    if (points == 6) {
        Star(cr, 32, 32, 3, 28, 0, -M_PI / 2);
        Star(cr, 32, 32, 3, 28, 0, M_PI / 2);
    } else {
        Star(cr, 32, 32, points, 28, 28 * 0.382);
    }
    GlowStroke(cr, colour, 2, 1.5);
    return c.png();
}

// A star that wraps round the texture edges, so the tiled sky has no seam through it. Stars are
// small, dim and cool, with no outline and, for the larger ones, a cross of rays, so they are
// never taken for a bullet.
void WrappedStar(cairo_t* cr, double x, double y, double r, double a, int size) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            double sx = x + dx * size, sy = y + dy * size;
            if (sx < -8 || sx > size + 8 || sy < -8 || sy > size + 8) continue;
            Circle(cr, sx, sy, r * 2);
            FillRadial(
                cr, sx, sy, r * 2,
                {{0, Hex(0xDCE4FF, a)}, {0.35, Hex(0xB0C0FF, a * 0.4)}, {1, Hex(0x8090E0, 0)}});
            if (r > 0.9) {
                cairo_move_to(cr, sx - r * 3.5, sy);
                cairo_line_to(cr, sx + r * 3.5, sy);
                cairo_move_to(cr, sx, sy - r * 3.5);
                cairo_line_to(cr, sx, sy + r * 3.5);
                Stroke(cr, Hex(0xC8D4FF, a * 0.35), 0.5);
            }
        }
    }
}

} // namespace

// Wisps of cloud in alpha, drawn faint in three layers over the night sky.
Bytes MakeClouds() {
    Canvas c(256, 256);
    c.shade([](double x, double y) -> Rgba {
        double u = x / 256, v = y / 256;
        double warp = TileNoise(u, v, 2, 3, 381);
        double n = TileNoise(u + 0.25 * warp, v + 0.15 * warp, 3, 5, 382, 0.55);
        double a = SmoothStep(0.42, 0.78, n);
        double light = 0.8 + 0.2 * SmoothStep(0.5, 0.9, n);
        return {0.86 * light + 0.1, 0.88 * light + 0.1, 1.0, a};
    });
    return c.png();
}

// Floor and ceiling of the stage-2 corridor: bevelled violet panels with glowing seams.
Bytes MakePurple() {
    Canvas c(256, 256);
    c.shade([](double x, double y) -> Rgba {
        const double panel = 64;
        double gx = GridDistance(x, panel), gy = GridDistance(y, panel), g = std::min(gx, gy);
        double n = TileNoise(x / 256, y / 256, 4, 4, 461);
        double fine = TileNoise(x / 256, y / 256, 32, 2, 462);
        Rgba base = Lerp(Hex(0x2A1450), Hex(0x5A2E96), 0.35 + 0.5 * n + 0.15 * (fine - 0.5));
        // Bevel: lit on the side towards the panel's upper left.
        double mx = std::fmod(x, panel), my = std::fmod(y, panel);
        double bevel = 0;
        if (g > 2 && g < 6) bevel = (mx < 6 || my < 6) ? 0.25 : -0.2;
        base = bevel > 0 ? Lerp(base, Hex(0x9A70E0), bevel) : Lerp(base, Hex(0x10081E), -bevel);
        // An inlaid diamond in the middle of each panel.
        double dx = std::fabs(mx - panel / 2), dy = std::fabs(my - panel / 2);
        double diamond = std::fabs(dx + dy - 14);
        if (diamond < 1.5) base = Lerp(base, Hex(0xC890FF), 0.45 * (1 - diamond / 1.5));
        double seam = std::exp(-g * g / 3.0);
        return Lerp(base, Hex(0xFF8AE0), 0.85 * seam);
    });
    return c.png();
}

// The stage-1 sky: deep blue with faint nebulae and stars.
Bytes MakeNightSky() {
    Canvas c(256, 256);
    c.shade([](double x, double y) -> Rgba {
        double u = x / 256, v = y / 256;
        double n = TileNoise(u, v, 2, 5, 631, 0.55);
        double m = TileNoise(u, v, 4, 4, 632);
        Rgba sky = Lerp(Hex(0x060A22), Hex(0x142048), n);
        sky = Lerp(sky, Hex(0x3A2A78), SmoothStep(0.55, 0.85, m) * 0.6);
        return Lerp(sky, Hex(0x1A5A7A), SmoothStep(0.62, 0.9, n) * 0.5);
    });
    cairo_t* cr = c.cr();
    Rng rng(63);
    for (int i = 0; i < 90; ++i) {
        double x = rng.range(0, 256), y = rng.range(0, 256);
        double r = i < 6 ? rng.range(1.0, 1.3) : rng.range(0.3, 0.6);
        WrappedStar(cr, x, y, r, rng.range(0.25, 0.55), 256);
    }
    return c.png();
}

// The stage-3 tunnel wall, wrapped four times round the tube: spiral bands of light twisting
// through dark violet, with fine streaks along the flow.
Bytes MakeVortex() {
    Canvas c(512, 512);
    c.shade([](double x, double y) -> Rgba {
        double u = x / 512, v = y / 512;
        double warp = TileNoise(u, v, 3, 4, 1131);
        double fine = TileNoise(u, v, 12, 3, 1132);
        // Broad bands and thin streaks both run along (1, 2): a helix once wrapped round the tube.
        double band = 0.5 + 0.5 * std::sin(kTau * (u + 2 * v) + 3.5 * (warp - 0.5) * kTau * 0.4);
        double streak =
            0.5 + 0.5 * std::sin(kTau * (5 * u + 10 * v) + kTau * (1.6 * warp + 0.8 * fine));
        double glow = TileNoise(u, v, 6, 4, 1133);
        Rgba col = Lerp(Hex(0x0A0418), Hex(0x34125E), band * (0.6 + 0.5 * glow));
        col = Lerp(col, Hex(0xB038D8), std::pow(band, 5) * 0.75);
        col = Lerp(col, Hex(0x58D8F8), std::pow(streak, 14) * (0.2 + 0.45 * band));
        return Lerp(col, Hex(0xFFE8FF), std::pow(streak, 40) * band * 0.35);
    });
    return c.png();
}

Bytes MakeArenaCircle1() {
    Canvas c(256, 256);
    ArenaCircle(c.cr(), 5, Hex(0xFF9AC0, 0.42), 114);
    return c.png();
}

Bytes MakeArenaCircle2() {
    Canvas c(256, 256);
    ArenaCircle(c.cr(), 6, Hex(0x9AD8FF, 0.42), 115);
    return c.png();
}

Bytes MakePentagram() {
    return SmallSymbol(5, Hex(0xFFD27A));
}
Bytes MakeHexagram() {
    return SmallSymbol(6, Hex(0x63D8F2));
}

Bytes MakeDreamBackground() {
    Canvas c(64, 64);
    c.shade([](double x, double y) -> Rgba {
        return Lerp(Hex(0x2A1450), Hex(0xC070C0), TileNoise(x / 64, y / 64, 2, 3, 620));
    });
    return c.png();
}

Bytes MakeGreenBackground() {
    Canvas c(64, 64);
    c.shade([](double x, double y) -> Rgba {
        return Lerp(Hex(0x0A3020), Hex(0x4CC060), TileNoise(x / 64, y / 64, 2, 3, 640));
    });
    return c.png();
}

} // namespace Assets
