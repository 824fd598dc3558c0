// Enemies, bosses and their effects, laid out in the cells the game cuts.
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using FieldArt::Cells;
using FieldArt::FillStroke;
using FieldArt::Orb;
using FieldArt::Star;

const Rgba kLine = Hex(0x141630);

void EyeWhite(cairo_t* cr, Rect r) {
    cairo_save(cr);
    cairo_translate(cr, r.x + r.w / 2, r.y + r.h / 2);
    cairo_scale(cr, r.w / 2 - 1, r.h / 2 - 1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillStroke(cr, Hex(0xF4F0FF), kLine, 1);
}

void Pupil(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillStroke(cr, Hex(0x8A1030), Hex(0x200010), 1);
    cairo_arc(cr, cx - r * 0.3, cy - r * 0.3, r * 0.25, 0, 2 * M_PI);
    SetColour(cr, Palette::kWhite.withAlpha(0.8));
    cairo_fill(cr);
}

// A hooded figure in a 32 x 64 cell; lean -1 left, 0 standing, 1 right.
void Figure(cairo_t* cr, double x, double y, int lean, const Rgba& robe, const Rgba& trim) {
    cairo_save(cr);
    cairo_translate(cr, x + 16, y + 32);
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1, 0, -0.15 * lean, 1, 0, 0);
    cairo_transform(cr, &shear);
    cairo_move_to(cr, 0, -26);
    cairo_curve_to(cr, 9, -26, 10, -14, 8, -10);
    cairo_line_to(cr, 14, 28);
    cairo_line_to(cr, -14, 28);
    cairo_line_to(cr, -8, -10);
    cairo_curve_to(cr, -10, -14, -9, -26, 0, -26);
    FillStroke(cr, robe, kLine, 1.5);
    cairo_arc(cr, 0, -16, 5, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xF8E0D0), kLine, 1);
    cairo_move_to(cr, -12, 20);
    cairo_line_to(cr, 12, 20);
    SetColour(cr, trim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Pumpkin(cairo_t* cr, double x, double y, int lean) {
    double cx = x + 16 + 2 * lean, cy = y + 40;
    for (int k = -1; k <= 1; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx + 6 * k, cy);
        cairo_scale(cr, 8, 13);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillStroke(cr, Hex(0xF08A30), kLine, 1.2);
    }
    cairo_rectangle(cr, cx - 2, cy - 18, 4, 6);
    FillStroke(cr, Hex(0x4C8A3A), kLine, 1);
    Star(cr, cx - 5, cy - 3, 3, 3, 0);
    Star(cr, cx + 5, cy - 3, 3, 3, 0);
    SetColour(cr, Hex(0xFFE070));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 6, cy + 5);
    cairo_line_to(cr, cx + 6, cy + 5);
    cairo_line_to(cr, cx, cy + 9);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The hat of the witch who rides it.
    Star(cr, cx, cy - 22, 3, 9, 0);
    FillStroke(cr, Hex(0x3A2A6A), kLine, 1);
}

void Flame(cairo_t* cr, double cx, double cy, double phase) {
    for (int layer = 0; layer < 3; ++layer) {
        double s = 1 - 0.28 * layer;
        double sway = 6 * std::sin(phase + layer);
        cairo_move_to(cr, cx - 30 * s, cy + 26 * s);
        cairo_curve_to(cr, cx - 40 * s, cy - 10 * s, cx + sway - 8, cy - 30 * s,
                       cx + sway, cy - 52 * s);
        cairo_curve_to(cr, cx + sway + 10, cy - 26 * s, cx + 40 * s, cy - 8 * s, cx + 30 * s,
                       cy + 26 * s);
        cairo_curve_to(cr, cx + 18 * s, cy + 40 * s, cx - 18 * s, cy + 40 * s, cx - 30 * s,
                       cy + 26 * s);
        const Rgba colours[3] = {Hex(0xE04020, 0.85), Hex(0xFF9030, 0.9), Hex(0xFFF0A0, 0.95)};
        SetColour(cr, colours[layer]);
        cairo_fill(cr);
    }
}

void Circle(cairo_t* cr, double cx, double cy, double r, int points, const Rgba& colour) {
    cairo_set_line_width(cr, r * 0.05);
    SetColour(cr, colour);
    cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    cairo_stroke(cr);
    Star(cr, cx, cy, points, r * 0.78, points == 6 ? 0 : r * 0.3);
    cairo_stroke(cr);
}

}  // namespace

Bytes MakeBoss1() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    Orb(cr, 48, 48, 31, Hex(0x7A4AB0), 0.05);
    // Shut eyes at the six places the open eyes are drawn.
    const double eyes[6][3] = {{-12, -16, 1}, {10, -10, 1}, {-2, 15, 1},
                               {-20, 3, 0.5}, {18, 5, 0.5}, {15, 19, 0.5}};
    for (const auto& e : eyes) {
        cairo_move_to(cr, 48 + e[0] - 7 * e[2], 48 + e[1]);
        cairo_curve_to(cr, 48 + e[0] - 3 * e[2], 48 + e[1] + 3, 48 + e[0] + 3 * e[2],
                       48 + e[1] + 3, 48 + e[0] + 7 * e[2], 48 + e[1]);
        SetColour(cr, Hex(0x1A0A2A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    EyeWhite(cr, {16, 96, 16, 32});
    EyeWhite(cr, {32, 96, 16, 32});
    Pupil(cr, 8, 104, 5);
    EyeWhite(cr, {48, 96, 8, 16});
    EyeWhite(cr, {48, 112, 8, 16});
    Pupil(cr, 60, 100, 2.5);
    return c.png();
}

Bytes MakeBoss2() {
    Canvas c(128, 64);
    for (int k = 0; k < 3; ++k) {
        Figure(c.cr(), 32.0 * k, 0, k == 0 ? 0 : (k == 1 ? 1 : -1), Hex(0x3C5AB0), Palette::kGold);
    }
    return c.png();
}

Bytes MakePumpkin() {
    Canvas c(128, 64);
    for (int k = 0; k < 3; ++k) Pumpkin(c.cr(), 32.0 * k, 0, k == 0 ? 0 : (k == 1 ? 1 : -1));
    return c.png();
}

Bytes MakeLastBoss() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    Cells(2, 4, 128, 64, [&](int i, double x, double y) {
        int lean = 0, wing = 0;
        if (i % 2 == 1) wing = i / 2;  // idle frames in the right column
        if (x == 0 && y == 0) lean = -1;
        if (x == 0 && y == 128) lean = 1;
        double cx = x + 64, cy = y + 32;
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 8, cy - 4);
            cairo_curve_to(cr, cx + side * 30, cy - 26 - 3 * wing, cx + side * 56, cy - 18,
                           cx + side * 60, cy - 4 + 3 * wing);
            cairo_curve_to(cr, cx + side * 40, cy + 2, cx + side * 26, cy + 10, cx + side * 8,
                           cy + 8);
            FillStroke(cr, Hex(0xD8C8FF, 0.85), kLine, 1.2);
        }
        Figure(cr, cx - 16 + 4 * lean, y, lean, Hex(0x5A2A7A), Palette::kRose);
    });
    return c.png();
}

Bytes MakeSpinner() {
    Canvas c(128, 32);
    for (int k = 0; k < 4; ++k) {
        Star(c.cr(), 16 + 32.0 * k, 16, 4, 14, 5, -M_PI / 2 + k * 0.2);
        FillStroke(c.cr(), Hex(0x63D8F2), kLine, 1.2);
        Orb(c.cr(), 16 + 32.0 * k, 16, 4.5, Hex(0x2C6AB0));
    }
    return c.png();
}

Bytes MakeNeedle() {
    Canvas c(96, 64);
    Cells(3, 2, 32, 32, [&](int i, double x, double y) {
        Star(c.cr(), x + 16, y + 16, 8 + (i % 3) * 2, 14, 7);
        FillStroke(c.cr(), BulletColour((i * 3 + 10) % 16), kLine, 1);
        Orb(c.cr(), x + 16, y + 16, 5, Hex(0x404868));
    });
    return c.png();
}

// The wings' roots are the right edges of their cells at the body centre.
Bytes MakeWingedEye() {
    Canvas c(64, 128);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 63, 47);
    cairo_curve_to(cr, 50, 20, 20, 4, 2, 6);
    cairo_curve_to(cr, 14, 20, 24, 36, 63, 47);
    FillStroke(cr, Hex(0xE8E0FF), kLine, 1.2);
    cairo_move_to(cr, 63, 49);
    cairo_curve_to(cr, 44, 56, 20, 70, 6, 76);
    cairo_curve_to(cr, 26, 64, 44, 58, 63, 49);
    FillStroke(cr, Hex(0xC8C0F0), kLine, 1.2);
    EyeWhite(cr, {2, 98, 28, 28});
    Pupil(cr, 16, 119, 5);  // the cell's bottom faces the way the eye looks
    return c.png();
}

Bytes MakeDarkMatterLarge() {
    Canvas c(64, 64);
    FillGlow(c.cr(), 32, 32, 31, Hex(0x8A50FF, 0.8), 0.6);
    cairo_arc(c.cr(), 32, 32, 22, 0, 2 * M_PI);
    SetColour(c.cr(), Hex(0x0A0616));
    cairo_fill(c.cr());
    return c.png();
}

Bytes MakeDarkMatter() {
    Canvas c(32, 32);
    FillGlow(c.cr(), 16, 16, 15, Hex(0x8A50FF, 0.8), 0.6);
    cairo_arc(c.cr(), 16, 16, 10, 0, 2 * M_PI);
    SetColour(c.cr(), Hex(0x0A0616));
    cairo_fill(c.cr());
    return c.png();
}

Bytes MakeEye() {
    Canvas c(32, 32);
    EyeWhite(c.cr(), {2, 6, 28, 20});
    Pupil(c.cr(), 16, 16, 6);
    return c.png();
}

Bytes MakeEye2() {
    Canvas c(64, 128);
    EyeWhite(c.cr(), {2, 2, 60, 60});
    Pupil(c.cr(), 32, 96, 12);  // alone in its cell, centred
    return c.png();
}

Bytes MakeFlame() {
    Canvas c(640, 768);
    Cells(5, 6, 128, 128, [&](int i, double x, double y) {
        Flame(c.cr(), x + 64, y + 72, i * 2 * M_PI / 30 * 3);
    });
    return c.png();
}

// 30 frames; the blast is centred at frame pixel (128, 192), where the enemy is.
Bytes MakeEnemyDeath() {
    Canvas c(1280, 1536);
    cairo_t* cr = c.cr();
    Cells(5, 6, 256, 256, [&](int n, double x, double y) {
        double t = n / 29.0;
        double cx = x + 128, cy = y + 192;
        double fade = 1 - t;
        FillGlow(cr, cx, cy, 20 + 60 * t, Hex(0xFFE0A0, 0.9 * fade * fade), 0.2);
        cairo_arc(cr, cx, cy, 10 + 100 * std::sqrt(t), 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFB060, 0.8 * fade));
        cairo_set_line_width(cr, 2 + 8 * fade);
        cairo_stroke(cr);
        Rng rng(7);
        for (int k = 0; k < 12; ++k) {
            double a = rng.range(0, 2 * M_PI), v = rng.range(40, 110);
            double px = cx + std::cos(a) * v * t, py = cy + std::sin(a) * v * t;
            if (py < y + 2 || py > y + 254) continue;
            cairo_arc(cr, px, py, 3 * fade + 1, 0, 2 * M_PI);
            SetColour(cr, Hex(0xFFF0C0, fade));
            cairo_fill(cr);
        }
    });
    return c.png();
}

Bytes MakeMagicCircle() {
    Canvas c(256, 128);
    Circle(c.cr(), 32, 32, 31, 5, Hex(0xFF7FA6, 0.9));
    Circle(c.cr(), 160, 96, 31, 6, Hex(0x63D8F2, 0.9));
    return c.png();
}

}  // namespace Assets
