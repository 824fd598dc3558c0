// Scenery textures of the three stages and the boss arenas, and the members no screen shows.
// The tunnel texture tiles exactly: it is built from periodic functions of the pixel position.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

constexpr double kTau = 6.283185307179586;

// Smooth noise that repeats every `period` pixels in x and y, from a few integer-frequency waves.
double TileNoise(double x, double y, double period, std::uint32_t seed, int octaves) {
    Rng rng(seed);
    double v = 0, total = 0;
    for (int o = 0; o < octaves; ++o) {
        double amp = 1.0 / (o + 1);
        for (int k = 0; k < 3; ++k) {
            int fx = static_cast<int>(rng.range(1, 3 + 2 * o)), fy = static_cast<int>(rng.range(1, 3 + 2 * o));
            double ph = rng.range(0, kTau);
            v += amp * std::sin(kTau * (fx * x + fy * y) / period + ph);
            total += amp;
        }
    }
    return 0.5 + 0.5 * v / total;
}

// A pentagram, or for six points a hexagram of two triangles; stroked in the current colour.
void Symbol(cairo_t* cr, double cx, double cy, int points, double r) {
    if (points == 6) {
        FieldArt::Star(cr, cx, cy, 3, r, 0, -M_PI / 2);
        cairo_stroke(cr);
        FieldArt::Star(cr, cx, cy, 3, r, 0, M_PI / 2);
    } else {
        FieldArt::Star(cr, cx, cy, points, r, r * 0.382);
    }
    cairo_stroke(cr);
}

void ArenaCircle(cairo_t* cr, int points, const Rgba& colour, std::uint32_t seed) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, colour);
    const double radii[3] = {122, 108, 64};
    for (double r : radii) {
        cairo_arc(cr, 128, 128, r, 0, kTau);
        cairo_stroke(cr);
    }
    Symbol(cr, 128, 128, points, 108);
    // Marks between the outer rings.
    Rng rng(seed);
    for (int k = 0; k < 36; ++k) {
        double a = k * kTau / 36;
        double len = rng.range(4, 10);
        cairo_move_to(cr, 128 + std::cos(a) * (115 - len / 2), 128 + std::sin(a) * (115 - len / 2));
        cairo_line_to(cr, 128 + std::cos(a) * (115 + len / 2), 128 + std::sin(a) * (115 + len / 2));
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

Bytes SmallSymbol(int points, const Rgba& colour) {
    Canvas c(64, 64);
    SetColour(c.cr(), colour);
    cairo_set_line_width(c.cr(), 2);
    Symbol(c.cr(), 32, 32, points, 28);
    return c.png();
}

}  // namespace

Bytes MakeClouds() {
    Canvas c(256, 256);
    c.shade([](double x, double y) -> Rgba {
        double n = TileNoise(x, y, 256, 38, 4);
        double a = std::clamp((n - 0.45) * 2.4, 0.0, 1.0);
        return {0.92, 0.92, 1.0, a};
    });
    return c.png();
}

Bytes MakePurple() {
    Canvas c(256, 256);
    c.shade([](double x, double y) -> Rgba {
        double n = TileNoise(x, y, 256, 46, 3);
        double grid = (std::fmod(x, 64) < 2 || std::fmod(y, 64) < 2) ? 0.35 : 0.0;
        return {0.30 + 0.25 * n + grid, 0.12 + 0.1 * n + grid * 0.6, 0.45 + 0.3 * n + grid, 1};
    });
    return c.png();
}

Bytes MakeNightSky() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    c.shade([](double x, double y) -> Rgba {
        double n = TileNoise(x, y, 256, 63, 3);
        return {0.03 + 0.05 * n, 0.04 + 0.05 * n, 0.14 + 0.1 * n, 1};
    });
    Rng rng(63);
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(4, 252), y = rng.range(4, 252), r = rng.range(0.5, 1.6);
        cairo_set_source_rgba(cr, 0.9, 0.92, 1, rng.range(0.4, 1));
        cairo_arc(cr, x, y, r, 0, kTau);
        cairo_fill(cr);
    }
    return c.png();
}

Bytes MakeVortex() {
    Canvas c(512, 512);
    c.shade([](double x, double y) -> Rgba {
        double u = x / 512, v = y / 512;
        double swirl = std::sin(kTau * (2 * u + v + 0.15 * std::sin(kTau * (u + 2 * v))));
        double n = TileNoise(x, y, 512, 113, 4);
        double b = 0.5 + 0.3 * swirl + 0.4 * (n - 0.5);
        return {0.25 + 0.45 * b, 0.10 + 0.2 * b, 0.35 + 0.55 * b, 1};
    });
    return c.png();
}

Bytes MakeArenaCircle1() {
    Canvas c(256, 256);
    ArenaCircle(c.cr(), 5, Hex(0xFF9AC0, 0.95), 114);
    return c.png();
}

Bytes MakeArenaCircle2() {
    Canvas c(256, 256);
    ArenaCircle(c.cr(), 6, Hex(0x9AD8FF, 0.95), 115);
    return c.png();
}

Bytes MakePentagram() { return SmallSymbol(5, Hex(0xFFD27A)); }
Bytes MakeHexagram() { return SmallSymbol(6, Hex(0x63D8F2)); }

Bytes MakeDreamBackground() {
    Canvas c(64, 64);
    c.shade([](double, double y) -> Rgba { return {0.35 + y / 256, 0.2, 0.55, 1}; });
    return c.png();
}

Bytes MakeGreenBackground() {
    Canvas c(64, 64);
    c.shade([](double, double y) -> Rgba { return {0.1, 0.3 + y / 256, 0.2, 1}; });
    return c.png();
}

}  // namespace Assets
