// Drawing helpers shared by the play-field sheets: grids, shaded shapes, glows and a tiling noise.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "assets/Canvas.h"

namespace Assets::FieldArt {

constexpr double kTau = 6.283185307179586;

// Calls f(index, x, y) for each cell of a grid, row by row.
template <class F> void Cells(int columns, int rows, double w, double h, F f) {
    for (int i = 0; i < columns * rows; ++i)
        f(i, (i % columns) * w, (i / columns) * h);
}

inline Rgba Shade(const Rgba& c, double k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double ToSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The thin outline every bullet carries: its colour darkened to a relative luminance of 0.03,
// dark enough to stand out from bright scenery, still apart from black.
inline Rgba Rim(const Rgba& c) {
    double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    double k = 0.03 / (0.2126 * r + 0.7152 * g + 0.0722 * b);
    return {ToSrgb(r * k), ToSrgb(g * k), ToSrgb(b * k), 1};
}

struct Stop {
    double at;
    Rgba colour;
};

inline void AddStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    }
}

// Fills the current path (kept) with a radial gradient.
inline void FillRadial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> s,
                       bool preserve = false) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStops(p, s);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

inline void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                       std::initializer_list<Stop> s, bool preserve = false) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, s);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

inline void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
}

inline void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
}

// A closed polygon of n points on a circle, optionally as a star with inner radius.
inline void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
                 double turn = -M_PI / 2) {
    int n = inner > 0 ? 2 * points : points;
    for (int k = 0; k < n; ++k) {
        double r = inner > 0 && k % 2 ? inner : outer;
        double a = turn + k * kTau / n;
        if (k == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

inline void FillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

inline void Stroke(cairo_t* cr, const Rgba& line, double width) {
    SetColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A glowing line: wide faint strokes under a thin bright one. Consumes the current path.
inline void GlowStroke(cairo_t* cr, const Rgba& colour, double width, double spread = 4) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int k = 4; k >= 1; --k) {
        SetColour(cr, colour.withAlpha(colour.a * 0.16));
        cairo_set_line_width(cr, width + spread * k);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour.mix(Palette::kWhite, 0.7).withAlpha(colour.a));
    cairo_set_line_width(cr, width * 0.4);
    cairo_stroke(cr);
}

// The pieces of the tiling noise: an integer hash and a smooth step.
inline double Lattice(int x, int y, int period, std::uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

inline double Smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise on a lattice of `cells` cells across one period, so it wraps exactly.
inline double ValueNoise(double u, double v, int cells, std::uint32_t seed) {
    double x = u * cells, y = v * cells;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = Smooth(x - ix), fy = Smooth(y - iy);
    double a = Lattice(ix, iy, cells, seed), b = Lattice(ix + 1, iy, cells, seed);
    double c = Lattice(ix, iy + 1, cells, seed), d = Lattice(ix + 1, iy + 1, cells, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal noise in 0..1 of (u, v) in units of the period; every octave wraps at 1.
inline double TileNoise(double u, double v, int baseCells, int octaves, std::uint32_t seed,
                        double gain = 0.5) {
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(u, v, baseCells << o, seed + 97u * o);
        total += amp;
        amp *= gain;
    }
    return sum / total;
}

inline double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

inline double SmoothStep(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Keeps drawing inside one cell, so neighbouring cells never bleed into each other.
class CellClip {
public:
    CellClip(cairo_t* cr, double x, double y, double w, double h, double margin = 1) : cr_(cr) {
        cairo_save(cr);
        cairo_rectangle(cr, x + margin, y + margin, w - 2 * margin, h - 2 * margin);
        cairo_clip(cr);
    }
    ~CellClip() { cairo_restore(cr_); }
    CellClip(const CellClip&) = delete;
    CellClip& operator=(const CellClip&) = delete;

private:
    cairo_t* cr_;
};

} // namespace Assets::FieldArt
