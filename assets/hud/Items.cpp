// Items the player collects, with their glows, and the tiny dream items of the barrier gauge.
#include <cmath>

#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

void Gem(cairo_t* cr, double cx, double cy, const Rgba& colour) {
    cairo_move_to(cr, cx, cy - 12);
    cairo_line_to(cr, cx + 10, cy);
    cairo_line_to(cr, cx, cy + 12);
    cairo_line_to(cr, cx - 10, cy);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x0A0B1E));
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 10, cy - 12, cx + 10, cy + 12);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r * 0.5, colour.g * 0.5, colour.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A round token with a letter, drawn at scale 2 in the game.
void Token(cairo_t* cr, double cx, double cy, const Rgba& colour, const char* letter) {
    cairo_arc(cr, cx, cy, 12, 0, 2 * M_PI);
    SetColour(cr, Hex(0x0A0B1E));
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, 12);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.6, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r * 0.55, colour.g * 0.55, colour.b * 0.55);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    TextStyle s = MenuStyle::PlainNormal(15, Font::SansBold);
    s.fill = Palette::kWhite;
    s.outlineWidth = 1.2;
    s.inset = 0;
    DrawText(cr, {cx - 12, cy - 12, 24, 24}, letter, s);
}

} // namespace

Bytes MakeItems() {
    Canvas c(128, 256);
    cairo_t* cr = c.cr();
    Gem(cr, 16, 16, Hex(0x4FA0FF));
    Token(cr, 48, 16, Hex(0x3CC070), "B");
    Token(cr, 80, 16, Palette::kRose, "1");
    const Rgba glows[3] = {Hex(0x4FA0FF, 0.9), Hex(0x4CE060, 0.9), Hex(0xFF7FA6, 0.9)};
    for (int k = 0; k < 3; ++k)
        FillGlow(cr, 16 + 32.0 * k, 144, 15, glows[k], 0.1);
    return c.png();
}

// Each cell is shown at 8 x 8, so the shapes are bold and fill the cell.
Bytes MakeDreamItems() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    struct Cell {
        double x, y;
        Rgba colour;
    };
    const Cell cells[] = {
        {64, 0, Hex(0xFF6A40)}, // damage
        {0, 32, Hex(0xC070FF)}, // damage under the barrier
        {32, 0, Hex(0x63D8F2)}, // graze
        {0, 0, Hex(0xB0C8FF)},  // graze under the barrier
        {0, 96, Hex(0xFFD27A)}, // shot cancelled
        {0, 64, Hex(0x7CF0A0)}, // shot cleared
    };
    for (const Cell& k : cells) {
        FillGlow(cr, k.x + 16, k.y + 16, 15, k.colour.withAlpha(0.9), 0.35);
        cairo_arc(cr, k.x + 16, k.y + 16, 6, 0, 2 * M_PI);
        SetColour(cr, Palette::kWhite);
        cairo_fill(cr);
    }
    return c.png();
}

} // namespace Assets
