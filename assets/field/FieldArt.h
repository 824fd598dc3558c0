// Drawing helpers shared by the play-field sheets.
#pragma once

#include <cmath>

#include "assets/Canvas.h"

namespace Assets::FieldArt {

// Calls f(index, x, y) for each cell of a grid, row by row.
template <class F>
void Cells(int columns, int rows, double w, double h, F f) {
    for (int i = 0; i < columns * rows; ++i) f(i, (i % columns) * w, (i / columns) * h);
}

// A round bullet: dark rim, coloured body, white core.
inline void Orb(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double core = 0.45) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, core, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, core + 0.12, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.85, c.r * 0.8, c.g * 0.8, c.b * 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r * 0.5, c.g * 0.5, c.b * 0.5, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A closed polygon of n points on a circle, optionally as a star with inner radius.
inline void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
                 double turn = -M_PI / 2) {
    int n = inner > 0 ? 2 * points : points;
    for (int k = 0; k < n; ++k) {
        double r = inner > 0 && k % 2 ? inner : outer;
        double a = turn + k * 2 * M_PI / n;
        if (k == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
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

}  // namespace Assets::FieldArt
