// The title screen: the night background with its eclipse, the logo and the rising light.
#include <cmath>

#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

void Stars(cairo_t* cr, Rng& rng, int count, double maxY) {
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, 800), y = rng.range(0, maxY);
        double r = rng.uniform() < 0.08 ? rng.range(1.2, 1.8) : rng.range(0.4, 1.0);
        double a = rng.range(0.3, 1.0) * (1 - 0.5 * y / maxY);
        if (r > 1.2) FillGlow(cr, x, y, r * 4, Hex(0xBFD4FF, a * 0.35));
        cairo_set_source_rgba(cr, 0.9, 0.93, 1.0, a);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A dark disc before a bright corona.
void Eclipse(cairo_t* cr, double x, double y, double r) {
    FillGlow(cr, x, y, r * 3.2, Hex(0x8A6CFF, 0.35), 0.2);
    FillGlow(cr, x, y, r * 1.7, Hex(0xFFE8C0, 0.85), 0.45);
    cairo_arc(cr, x, y, r * 1.03, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFF6E0));
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.06, y - r * 0.04, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0x0A0A1C));
    cairo_fill(cr);
}

void Hills(cairo_t* cr, double base, double amp, double phase, const Rgba& colour) {
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 8) {
        double y =
            base + amp * (0.6 * std::sin(x * 0.008 + phase) +
                          0.3 * std::sin(x * 0.023 + 2 * phase) + 0.1 * std::sin(x * 0.07 + phase));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

} // namespace

Bytes MakeTitleBackground() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.02, 0.03, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.09, 0.07, 0.25);
    cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.25, 0.14, 0.38);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.35, 0.20, 0.42);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Rng rng(2024);
    Stars(cr, rng, 260, 470);
    Eclipse(cr, 620, 360, 62);
    Hills(cr, 500, 26, 0.5, Hex(0x2A1D48));
    Hills(cr, 530, 20, 2.0, Hex(0x1A1232));
    Hills(cr, 565, 14, 4.0, Hex(0x0C0918));
    return c.png();
}

// The logo sits inside rows 0-290: the opening wave shows only those rows.
Bytes MakeTitleLogo() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    TextStyle logo;
    logo.font = Font::SerifBold;
    logo.size = 120;
    logo.gradient = true;
    logo.fill = Hex(0xFFFFFF);
    logo.fillBottom = Hex(0xFFC86A);
    logo.outline = Hex(0x1A0F3A, 0.95);
    logo.outlineWidth = 4;
    logo.glow = Hex(0x9A70FF, 0.9);
    logo.glowRadius = 14;
    DrawText(cr, {60, 50, 680, 150}, "Karvelle", logo);

    cairo_set_line_width(cr, 2);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 400 + side * 120, 222);
        cairo_line_to(cr, 400 + side * 300, 222);
        SetColour(cr, Hex(0xFFD27A, 0.8));
        cairo_stroke(cr);
    }
    TextStyle sub = MenuStyle::PlainHighlight(30, Font::Serif);
    sub.glow = Hex(0x63D8F2, 0.6);
    DrawText(cr, {280, 200, 240, 44}, "Tessmoor", sub);
    return c.png();
}

// Hundreds of these rise and add up: each is a faint warm glow with a small core, so together
// they make a glow rather than a band of flat white.
Bytes MakeLightParticle() {
    Canvas c(32, 32);
    FillGlow(c.cr(), 16, 16, 15, Hex(0xFFC890, 0.3));
    FillGlow(c.cr(), 16, 16, 4, Hex(0xFFF0D8, 0.45));
    return c.png();
}

} // namespace Assets
