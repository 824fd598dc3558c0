// The player's ship, options, shots, barrier, slow-mode aura and the bomb pictures.
// Shots point up: the game turns them to their heading.
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using FieldArt::Cells;

// bank: -3 (hard left) .. 3 (hard right); flame: 0..1 engine flicker.
void Ship(cairo_t* cr, double cx, double cy, int bank, double flame) {
    double squeeze = 1 - 0.12 * std::abs(bank);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    FillGlow(cr, 0, 16, 7 + 3 * flame, Hex(0x63D8F2, 0.9), 0.2);
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, 0, -22);
    cairo_line_to(cr, 7, -4);
    cairo_line_to(cr, 20, 10);
    cairo_line_to(cr, 17, 15);
    cairo_line_to(cr, 6, 11);
    cairo_line_to(cr, 0, 15);
    cairo_line_to(cr, -6, 11);
    cairo_line_to(cr, -17, 15);
    cairo_line_to(cr, -20, 10);
    cairo_line_to(cr, -7, -4);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(-20 + 4 * bank, 0, 20 + 4 * bank, 0);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.55, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.95, 0.97, 1.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.45, 0.5, 0.72);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, Hex(0x141630));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -12);
    cairo_line_to(cr, 3.5, -2);
    cairo_line_to(cr, 0, 2);
    cairo_line_to(cr, -3.5, -2);
    cairo_close_path(cr);
    SetColour(cr, Palette::kRose);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A glowing streak pointing up.
Bytes Streak(int w, int h, const Rgba& colour, double thickness) {
    Canvas c(w, h);
    c.shade([&](double x, double y) -> Rgba {
        double u = (x - w / 2.0) / (w / 2.0 * thickness), v = (y - h / 2.0) / (h / 2.0 - 1);
        double d = u * u + v * v * v * v;
        if (d >= 1) return {0, 0, 0, 0};
        Rgba out = colour.mix(Palette::kWhite, std::exp(-d * 6));
        out.a = 1 - d;
        return out;
    });
    return c.png();
}

void Ring(cairo_t* cr, double cx, double cy, double r, double width, const Rgba& colour) {
    for (int k = 4; k >= 1; --k) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        SetColour(cr, colour.withAlpha(colour.a * 0.25));
        cairo_set_line_width(cr, width * k);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, Palette::kWhite.withAlpha(0.9));
    cairo_set_line_width(cr, width * 0.5);
    cairo_stroke(cr);
}

}  // namespace

Bytes MakeShip() {
    Canvas c(256, 256);
    Cells(4, 4, 64, 64, [&](int i, double x, double y) {
        int col = i % 4, row = i / 4;
        int bank = 0;
        if (row == 0) bank = col;         // banking right
        else if (col == 0) bank = -row;   // banking left
        Ship(c.cr(), x + 32, y + 30, bank, row == col ? 0.25 * row : 0.5);
    });
    return c.png();
}

Bytes MakeOption() {
    Canvas c(64, 64);
    Ring(c.cr(), 32, 32, 22, 3, Hex(0x63D8F2, 0.9));
    FieldArt::Orb(c.cr(), 32, 32, 15, Hex(0x7C8CFF), 0.3);
    return c.png();
}

Bytes MakeShot() { return Streak(16, 32, Hex(0x9FE8FF), 0.6); }
Bytes MakeSubShot() { return Streak(16, 32, Hex(0x7CF0A0), 0.45); }
Bytes MakeSubShotRed() { return Streak(16, 32, Hex(0xFF6A6A), 0.5); }
Bytes MakePoweredShot() { return Streak(16, 32, Hex(0xFFD27A), 0.8); }
Bytes MakeHomingShot() { return Streak(16, 16, Hex(0xC090FF), 0.55); }

Bytes MakeLaserMuzzle() {
    Canvas c(32, 32);
    FillGlow(c.cr(), 16, 16, 15, Hex(0x9FE8FF, 0.9), 0.15);
    FieldArt::Star(c.cr(), 16, 16, 4, 15, 3);
    SetColour(c.cr(), Palette::kWhite.withAlpha(0.8));
    cairo_fill(c.cr());
    return c.png();
}

Bytes MakeBarrier() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    FillGlow(cr, 128, 128, 126, Hex(0x5B7FFF, 0.35), 0.6);
    Ring(cr, 128, 128, 118, 3, Hex(0x8FB8FF, 0.7));
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3;
        FieldArt::Star(cr, 128 + 80 * std::cos(a), 128 + 80 * std::sin(a), 6, 14, 0, a);
        SetColour(cr, Hex(0xB8D0FF, 0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return c.png();
}

// Drawn with the premultiplied blend: the sheet keeps its colour multiplied by alpha.
Bytes MakeSlowEffect() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    Ring(cr, 64, 64, 54, 2, Hex(0xFF7FA6, 0.8));
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4;
        cairo_arc(cr, 64 + 44 * std::cos(a), 64 + 44 * std::sin(a), 3, 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFD0E0, 0.9));
        cairo_fill(cr);
    }
    return c.png(true);
}

Bytes MakeBombOrbs() {
    Canvas c(512, 256);
    Cells(4, 2, 128, 128, [&](int i, double x, double y) {
        Rgba colour = BulletColour((i * 2 + 6) % 16);
        FillGlow(c.cr(), x + 64, y + 64, 60, colour.withAlpha(0.9), 0.25);
        FillGlow(c.cr(), x + 64, y + 64, 22, Palette::kWhite.withAlpha(0.9), 0.3);
    });
    return c.png();
}

Bytes MakeBombTriangle() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    for (int k = 5; k >= 1; --k) {
        FieldArt::Star(cr, 256, 256, 3, 220, 0);
        SetColour(cr, Hex(0x9FE8FF, 0.18));
        cairo_set_line_width(cr, 7.0 * k);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    FieldArt::Star(cr, 256, 256, 3, 220, 0);
    SetColour(cr, Palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c.png();
}

Bytes MakeRing() {
    Canvas c(512, 512);
    Ring(c.cr(), 256, 256, 230, 5, Hex(0xB8D0FF, 0.8));
    return c.png();
}

Bytes MakeBombCircle() {
    Canvas c(512, 512);
    FillGlow(c.cr(), 256, 256, 254, Hex(0xFFFFFF, 1.0), 0.7);
    Ring(c.cr(), 256, 256, 246, 3, Hex(0xFFFFFF, 0.9));
    return c.png();
}

}  // namespace Assets
