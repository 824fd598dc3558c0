// The bosses and mid-bosses: the six-eyed orb of stage 1, the sorceress of stage 2, the pumpkin
// scarecrow and the winged final boss, in the cells their scenes cut.
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

const Rgba kLine = Hex(0x120E26);
const Rgba kSkin = Hex(0xFBE3D6);

// Where the six eyes of the stage-1 boss open: offset from the body centre, turn in degrees,
// and whether the eye is a big one.
struct EyePlace {
    // Degrees turn clockwise on the image, since y grows downwards. Full turns drop out: 480 draws
    // the same as 120, and 324 the same as -36.
    double x, y, degrees;
    bool big;
};
constexpr EyePlace kBoss1Eyes[6] = {{.x = -12, .y = -16, .degrees = 60, .big = true},
                                    {.x = 10, .y = -10, .degrees = 22.5, .big = true},
                                    {.x = -2, .y = 15, .degrees = -9, .big = true},
                                    {.x = -20, .y = 3, .degrees = 324, .big = false},
                                    {.x = 18, .y = 5, .degrees = 480, .big = false},
                                    {.x = 15, .y = 19, .degrees = 45, .big = false}};

// The white of an eye: an almond w x h centred in its cell, pointed at top and bottom.
void Almond(cairo_t* cr, double cx, double cy, double w, double h, double fullness) {
    // fullness pushes the side control points outwards, but the curve reaches three quarters of
    // that distance. With w 13 and fullness 1.1 the controls lie 7.15 from the centre and the edge
    // bulges to about 5.4; w 12.5 with 1.3 reaches about 6.1 and so looks rounder.
    double rx = w / 2, ry = h / 2;
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * fullness, cy - ry * 0.6, cx + rx * fullness, cy + ry * 0.6, cx,
                   cy + ry);
    cairo_curve_to(cr, cx - rx * fullness, cy + ry * 0.6, cx - rx * fullness, cy - ry * 0.6, cx,
                   cy - ry);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The gradient centre sits up and to the left, the same side as the highlight in Iris, so both
    // parts look lit from one direction. The closing true keeps the path for the outline stroke
    // that follows.
    FillRadial(cr, cx - rx * 0.3, cy - ry * 0.2, ry,
               {{0, Palette::kWhite}, {0.6, Hex(0xF2E8F4)}, {1, Hex(0xC890B8)}}, true);
    Stroke(cr, kLine, 1);
}

// Everything scales with r, so one routine serves both eye sizes: r 5.6 gives a slit pupil with
// half-axes of about 1.6 and 3.9. Pupil and highlight go on after the outline because each covers
// what is beneath it.
void Iris(cairo_t* cr, double cx, double cy, double r) {
    Circle(cr, cx, cy, r);
    FillRadial(cr, cx, cy, r, {{0, Hex(0xFFE890)}, {0.45, Hex(0xF07A20)}, {1, Hex(0xA01028)}},
               true);
    Stroke(cr, kLine, 1);
    Ellipse(cr, cx, cy, r * 0.28, r * 0.7);
    SetColour(cr, Hex(0x060006));
    cairo_fill(cr);
    Circle(cr, cx - r * 0.4, cy - r * 0.4, r * 0.22);
    SetColour(cr, Palette::kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

// The orb with its eyes shut: a lid line with lashes where each eye will open.
void Boss1Body(cairo_t* cr, double cx, double cy) {
    for (int k = 0; k < 14; ++k) {
        double a = k * kTau / 14 + 0.2;
        // The spikes gather in one path and are painted together. Their bases lie at radius 25,
        // under the body circle of 27 drawn next, so just the tips out to 31 show; painting them
        // after the body would expose the bases.
        cairo_move_to(cr, cx + 25 * std::cos(a - 0.16), cy + 25 * std::sin(a - 0.16));
        cairo_line_to(cr, cx + 31 * std::cos(a), cy + 31 * std::sin(a));
        cairo_line_to(cr, cx + 25 * std::cos(a + 0.16), cy + 25 * std::sin(a + 0.16));
        cairo_close_path(cr);
    }
    FillStroke(cr, Hex(0x5A2A8A), kLine, 1);
    Circle(cr, cx, cy, 27);
    FillRadial(
        cr, cx - 9, cy - 10, 38,
        {{0, Hex(0xD8A0F0)}, {0.35, Hex(0x8A4AC0)}, {0.8, Hex(0x3A1A6A)}, {1, Hex(0x1A0A36)}},
        true);
    Stroke(cr, kLine, 1.6);
    for (const EyePlace& e : kBoss1Eyes) {
        // Half the length of the lid line. A big lid spans 26 and a small one 13, close to the 28
        // and 12.5 heights of the almonds in MakeBoss1, so change them together.
        double len = e.big ? 13 : 6.5;
        cairo_save(cr);
        cairo_translate(cr, cx + e.x, cy + e.y);
        cairo_rotate(cr, e.degrees * M_PI / 180);
        Ellipse(cr, 0, 0, e.big ? 4.5 : 2.6, len + 1);
        SetColour(cr, Hex(0x2A0E4A, 0.8));
        cairo_fill(cr);
        cairo_move_to(cr, 0, -len);
        cairo_curve_to(cr, 1.8, -len * 0.4, 1.8, len * 0.4, 0, len);
        // Restoring does not discard the path: cairo has already stored it with the shift and turn
        // applied, so the stroke below still lands on the lid.
        cairo_restore(cr);
        Stroke(cr, Hex(0xF0C0FF), 1.1);
    }
}

// A robed figure in local coordinates: origin at the sprite centre, head up, hem at y 29.
// lean -1 moves left, +1 right; the robe trails behind.
struct Robe {
    Rgba cloth, trim, hair;
    bool halo = false;
};

// Paints from back to front: hair, robe, sleeves, hands, face, then fringe and halo. The order
// matters, as later shapes hide the rough inner edges of earlier ones.
void Figure(cairo_t* cr, double cx, double cy, double lean, const Robe& robe) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_matrix_t shear;
    // Shifts x by -0.16 * lean * y, leaving the origin fixed. At lean 1 the hem at y 29 moves
    // about 4.6 left while the head at y -17 moves about 2.7 right, which gives the tilt into the
    // movement.
    cairo_matrix_init(&shear, 1, 0, -0.16 * lean, 1, 0, 0);
    cairo_transform(cr, &shear);
    // Hair behind the head and shoulders.
    cairo_move_to(cr, -7, -18);
    // The lower ends of the hair trail a further 3 units per unit of lean, on top of the shear.
    cairo_curve_to(cr, -9, -8, -8, 0, -10 - 3 * lean, 6);
    cairo_line_to(cr, 10 - 3 * lean, 6);
    cairo_curve_to(cr, 8, 0, 9, -8, 7, -18);
    cairo_close_path(cr);
    FillStroke(cr, robe.hair, kLine, 1.1);
    // Robe.
    cairo_move_to(cr, -5, -10);
    cairo_curve_to(cr, -9, 0, -12, 14, -14, 29);
    cairo_curve_to(cr, -5, 26, 5, 26, 14, 29);
    cairo_curve_to(cr, 12, 14, 9, 0, 5, -10);
    cairo_close_path(cr);
    FillLinear(cr, -14, 0, 14, 0,
               {{0, Shade(robe.cloth, 0.6)}, {0.45, robe.cloth}, {1, Shade(robe.cloth, 0.75)}},
               true);
    Stroke(cr, kLine, 1.2);
    // The trim repeats the hem's curve 2.5 units higher, so a change to the hem has to be made
    // here too.
    cairo_move_to(cr, -13.5, 26.5);
    cairo_curve_to(cr, -5, 23.5, 5, 23.5, 13.5, 26.5);
    Stroke(cr, robe.trim, 1.6);
    // Sleeves and hands.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 4.5, -9);
        cairo_curve_to(cr, s * 9, -6, s * 10, 0, s * 9.5, 4);
        cairo_line_to(cr, s * 6, 5);
        cairo_curve_to(cr, s * 6, 0, s * 5, -4, s * 3, -6);
        cairo_close_path(cr);
        FillStroke(cr, robe.cloth.mix(Palette::kWhite, 0.15), kLine, 1);
        Circle(cr, s * 8, 5.5, 1.8);
        FillStroke(cr, kSkin, kLine, 0.8);
    }
    Circle(cr, 0, -5, 1.9);
    FillStroke(cr, robe.trim, kLine, 0.8);
    // Head, face and fringe.
    Circle(cr, 0, -17, 5.4);
    FillStroke(cr, kSkin, kLine, 1.1);
    for (int s = -1; s <= 1; s += 2) {
        // Lean also slides the eyes one unit across the face, to x -1.1 and 3.1 at lean 1, so the
        // figure looks where it is going.
        Ellipse(cr, s * 2.1 + lean, -16.2, 0.8, 1.2);
        SetColour(cr, Hex(0x301040));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y downwards, the angles from 1.05 pi to 1.95 pi pass over the top of the head. The
    // curve then returns across the forehead near y -19, above the eyes.
    cairo_arc(cr, 0, -17.5, 5.8, M_PI * 1.05, M_PI * 1.95);
    cairo_curve_to(cr, 3, -19, -3, -19, -5.6, -18.5);
    cairo_close_path(cr);
    FillStroke(cr, robe.hair, kLine, 1);
    if (robe.halo) {
        Ellipse(cr, 0, -25.5, 6.5, 1.8);
        GlowStroke(cr, Hex(0xFFD27A), 1.2, 0.8);
    }
    cairo_restore(cr);
}

// A fan of three crystal feathers on each side; flap turns them (radians).
void Wings(cairo_t* cr, double cx, double cy, double flap, double sweep) {
    for (int s = -1; s <= 1; s += 2) {
        // Counting down paints the lowest feather first and the uppermost last, on top. Before
        // flap and sweep the angles are 0.36, 0 and -0.36, and the lengths 38, 46 and 44.
        for (int k = 2; k >= 0; --k) {
            double a = -0.36 + 0.36 * k + flap + sweep;
            double len = k == 0 ? 44 : 54 - 8 * k;
            cairo_save(cr);
            cairo_translate(cr, cx + s * 4, cy - 6);
            // Mirroring before the rotation makes one angle raise or lower both wings alike; a
            // positive flap drops the tips on both sides.
            cairo_scale(cr, s, 1);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, len * 0.35, -7, len * 0.8, -6, len, 0);
            cairo_curve_to(cr, len * 0.75, 3, len * 0.35, 5, 0, 3);
            cairo_close_path(cr);
            cairo_restore(cr);
            // The gradient is given in canvas coordinates, so it must come after the restore. It
            // runs from the body outwards, with s choosing the direction.
            FillLinear(
                cr, cx, cy, cx + s * len, cy,
                {{0, Hex(0x6A4AC0, 0.95)}, {0.6, Hex(0xC8B8FF, 0.85)}, {1, Hex(0xFFFFFF, 0.9)}},
                true);
            Stroke(cr, kLine, 1.1);
        }
    }
}

void PumpkinHead(cairo_t* cr, double cx, double cy) {
    // The outer lobes come first so that the middle one overlaps them. All three share one
    // gradient across 11 units either side, the reach of the outer lobes (4.5 + 6.5), and so shade
    // as a single round head.
    for (int k : {-1, 1, 0}) {
        Ellipse(cr, cx + 4.5 * k, cy, k ? 6.5 : 6, 8.5);
        FillLinear(cr, cx - 11, cy, cx + 11, cy,
                   {{0, Hex(0xC05A10)}, {0.5, Hex(0xFF9A30)}, {1, Hex(0xC86A18)}}, true);
        Stroke(cr, kLine, 1.1);
    }
    // Carved face, lit from inside.
    const Rgba glow = Hex(0xFFE880);
    Star(cr, cx - 4, cy - 2, 3, 2.6, 0);
    Star(cr, cx + 4, cy - 2, 3, 2.6, 0);
    SetColour(cr, glow);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 6, cy + 3);
    // The upper edge of the mouth zigzags in steps of 2 from cx - 6 to cx + 6, odd points dropping
    // 1.8 to form teeth.
    for (int k = 1; k <= 6; ++k)
        cairo_line_to(cr, cx - 6 + 2 * k, cy + 3 + (k % 2 ? 1.8 : 0));
    cairo_line_to(cr, cx + 4, cy + 6);
    cairo_line_to(cr, cx - 4, cy + 6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Scarecrow(cairo_t* cr, double cx, double cy, double lean) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_matrix_t shear;
    // The same slant as in Figure but slightly stronger: the cloak's corners at y 28 trail by
    // about 5 units at lean 1. Head and hat are drawn under it too, so they stay attached.
    cairo_matrix_init(&shear, 1, 0, -0.18 * lean, 1, 0, 0);
    cairo_transform(cr, &shear);
    // Ragged cloak.
    cairo_move_to(cr, -6, -8);
    cairo_curve_to(cr, -12, 0, -13, 14, -14, 28);
    // Seven points from x -12 to 12 alternate between y 24 and 29, which makes the tattered hem.
    for (int k = 0; k < 7; ++k)
        cairo_line_to(cr, -14 + 4 * k + 2, k % 2 ? 29 : 24);
    cairo_line_to(cr, 14, 28);
    cairo_curve_to(cr, 13, 14, 12, 0, 6, -8);
    cairo_close_path(cr);
    FillLinear(cr, -14, 0, 14, 0, {{0, Hex(0x2A1A50)}, {0.5, Hex(0x5A3A9A)}, {1, Hex(0x301E5A)}},
               true);
    Stroke(cr, kLine, 1.2);
    cairo_move_to(cr, -10, 10);
    cairo_line_to(cr, 10, 10);
    Stroke(cr, Hex(0x4C9A3A), 2);
    PumpkinHead(cr, 0, -16);
    // Hat.
    cairo_move_to(cr, -10, -22);
    cairo_curve_to(cr, -4, -23, 4, -23, 10, -22);
    cairo_line_to(cr, 3, -25);
    // The hat's tip gives back 2 units per unit of lean, while the shear carries it about 5.6
    // forward at lean 1.
    cairo_curve_to(cr, 2, -28, 4, -30, 7 - 2 * lean, -31);
    cairo_curve_to(cr, 1, -30, -2, -28, -3, -25);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0x3A2A6A), kLine, 1);
    cairo_restore(cr);
}

// Draws a sprite facing right into its cell, or mirrored into a cell facing left.
template <class F> void Mirrored(cairo_t* cr, double cellX, double width, F draw) {
    cairo_save(cr);
    // Together with the flip this maps x to 2 * cellX + width - x, so the cell lands on itself:
    // for cellX 64 and width 32, x 80 stays at 80. The callback must therefore draw at the cell's
    // own coordinates.
    cairo_translate(cr, 2 * cellX + width, 0);
    cairo_scale(cr, -1, 1);
    draw();
    cairo_restore(cr);
}

} // namespace

// The body with shut lids fills the upper part, its spikes ending at y 79. The open eyes lie below
// it as separate pieces, whites and irises apart, so neither is painted onto the body here.
Bytes MakeBoss1() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    Boss1Body(cr, 48, 48);
    Almond(cr, 24, 112, 13, 28, 1.1);    // big eye
    Almond(cr, 40, 112, 12.5, 28, 1.3);  // big eye 2: rounder
    Almond(cr, 52, 104, 4.8, 12.5, 1.1); // small eye
    Almond(cr, 52, 120, 4.8, 12.5, 1.25);
    Iris(cr, 8, 104, 5.6);
    Iris(cr, 60, 100, 2.3);
    return c.png();
}

// Standing, moving right, moving left: 32 x 64 each.
Bytes MakeBoss2() {
    Canvas c(128, 64);
    const Robe robe{.cloth = Hex(0x3C5AC8), .trim = Hex(0xFFD27A), .hair = Hex(0xE8ECFF)};
    Figure(c.cr(), 16, 33, 0, robe);
    Figure(c.cr(), 48, 33, 1, robe);
    // The left-facing sprite is the right-facing one reflected, hence lean 1 and not -1; a
    // negative lean would be turned back to the right by the mirror.
    Mirrored(c.cr(), 64, 32, [&] { Figure(c.cr(), 80, 33, 1, robe); });
    return c.png();
}

// Uses the cell layout of MakeBoss2: upright, leaning right, then the reflected copy, with centres
// at x 16, 48 and 80.
Bytes MakePumpkin() {
    Canvas c(128, 64);
    Scarecrow(c.cr(), 16, 33, 0);
    Scarecrow(c.cr(), 48, 33, 1);
    Mirrored(c.cr(), 64, 32, [&] { Scarecrow(c.cr(), 80, 33, 1); });
    return c.png();
}

// Moving left (0,0), moving right (0,128), idle wing beats down the right column.
Bytes MakeLastBoss() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    const Robe robe{
        .cloth = Hex(0xECE4F8), .trim = Hex(0xE0306A), .hair = Hex(0x2A1A3A), .halo = true};
    auto sprite = [&](double x, double y, double lean, double flap, double sweep) {
        // The clip object lives until the sprite is finished, holding wings and figure to their
        // 128 x 64 cell. Wings come first so that the figure covers their roots.
        CellClip clip(cr, x, y, 128, 64);
        Wings(cr, x + 64, y + 34, flap, sweep);
        Figure(cr, x + 64, y + 33, lean, robe);
    };
    // Flap runs -0.12, -0.04, 0.04, 0.12 down the column, from wings raised to wings lowered in
    // even steps.
    for (int k = 0; k < 4; ++k)
        sprite(128, 64.0 * k, 0, 0.08 * k - 0.12, 0);
    sprite(0, 128, 1, 0, 0.22);
    // Sprite is called for the cell at (0,0) with the rightward pose; the reflection about x 64
    // turns it left and keeps its clip rectangle on the same cell.
    Mirrored(cr, 0, 128, [&] { sprite(0, 0, 1, 0, 0.22); });
    return c.png();
}

} // namespace Assets
