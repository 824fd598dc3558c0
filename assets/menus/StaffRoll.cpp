// The staff roll: its sheet of role words, names and the closing line, and its background.
#include <cmath>

#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

using namespace MenuStyle;

// The credits slide over the bright dawn: large condensed words in a dark outline over a soft
// dark shadow, so they read over every part of the background.
TextStyle Credit(double size, Font font) {
    TextStyle s = PlainHighlight(size, font);
    s.outline = Hex(0x120C24);
    s.outlineWidth = 1.5;
    s.glow = Hex(0x05030C, 0.9);
    s.glowRadius = 2;
    return s;
}

TextStyle Role(double size) {
    TextStyle s = Credit(size, Font::CondensedBold);
    s.fillBottom = Hex(0xFFD890);
    s.inset = 3; // the first two role rectangles share two rows
    return s;
}

TextStyle Name(double size) {
    TextStyle s = Credit(size, Font::CondensedBold);
    s.gradient = false;
    s.fill = Palette::kWhite;
    s.glowRadius = 1.5;
    s.inset = 0.5;
    return s;
}

// Clouds drawn as overlapping soft ellipses.
void Cloud(cairo_t* cr, double x, double y, double w, const Rgba& colour, Rng& rng) {
    for (int i = 0; i < 9; ++i) {
        double cx = x + rng.range(-0.5, 0.5) * w, cy = y + rng.range(-0.08, 0.08) * w;
        double r = rng.range(0.12, 0.22) * w;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.45);
        FillGlow(cr, 0, 0, r, colour, 0.3);
        cairo_restore(cr);
    }
}

} // namespace

Bytes MakeStaffRoll() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    DrawText(cr, {8, 10, 166, 30}, "STAFF", Role(26));
    DrawText(cr, {8, 44, 120, 32}, "DESIGN", Role(30));
    DrawText(cr, {8, 74, 92, 32}, "MUSIC", Role(30));
    DrawText(cr, {8, 108, 120, 32}, "STORY", Role(30));
    DrawText(cr, {8, 180, 48, 22}, "Vesk", Name(26));
    DrawText(cr, {10, 204, 92, 26}, "Karvelle", Name(26));
    DrawText(cr, {10, 234, 90, 22}, "Tessmoor", Name(26));
    DrawText(cr, {10, 264, 60, 22}, "Qor", Name(26));
    TextStyle closing = Credit(28, Font::SerifBold);
    DrawText(cr, {0, 140, 414, 32}, "Thank you for playing.", closing);
    return c.png();
}

// Dawn after the long night: deep blue above, warm light at the horizon.
Bytes MakeStaffRollBackground() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.05, 0.07, 0.20);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.22, 0.22, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 0.75, 0.78, 0.50, 0.52);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 1.0, 0.80, 0.58);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    FillGlow(cr, 400, 610, 360, Hex(0xFFE6B0, 0.75), 0.1);
    Rng rng(17);
    for (int i = 0; i < 90; ++i) {
        double y = rng.range(0, 260);
        double a = 0.7 * (1 - y / 260);
        cairo_set_source_rgba(cr, 1, 1, 1, a * rng.range(0.3, 1));
        cairo_arc(cr, rng.range(0, 800), y, rng.range(0.5, 1.3), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (int i = 0; i < 7; ++i) {
        double y = 330 + 34 * i + rng.range(-10, 10);
        Cloud(cr, rng.range(60, 740), y, rng.range(180, 320), Hex(0xFFD8C8, 0.18 + 0.03 * i), rng);
    }
    // Low hills against the light.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 0, 600);
        for (int x = 0; x <= 800; x += 10) {
            double y = 540 + 22 * layer + 18 * std::sin(x * 0.011 + layer * 2.1) +
                       9 * std::sin(x * 0.031 + layer);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, 800, 600);
        cairo_close_path(cr);
        SetColour(cr, layer == 0 ? Hex(0x3A2E50) : Hex(0x1C1830));
        cairo_fill(cr);
    }
    return c.png();
}

} // namespace Assets
