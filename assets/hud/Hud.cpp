// The play screen's frame around the field, its digits and labels, the boss life gauge frame,
// the life and bomb markers, and the dream gauge.
#include <cmath>
#include <string>

#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

// The play field seen through the frame.
constexpr Rect kField{14, 11, 512, 576};

// Paints the whole 800 x 600 canvas, the field's area included, and leaves it to MakeFrame to cut
// the field out afterwards.
void PanelBackground(cairo_t* cr) {
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 800, 600);
    cairo_pattern_add_color_stop_rgb(bg, 0.0, 0.07, 0.06, 0.19);
    cairo_pattern_add_color_stop_rgb(bg, 1.0, 0.13, 0.08, 0.24);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    // A faint diagonal weave.
    cairo_set_line_width(cr, 1);
    // Each line goes 600 right and 600 down, so starts left of the canvas are needed to cover its
    // lower left: k = -600 just reaches the corner at (0, 600).
    for (int k = -600; k < 800; k += 12) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + 600, 600);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.025);
    cairo_stroke(cr);
}

// Both text boxes span x 560 to 770, right of the field's edge at 14 + 512 = 526, so the clearing
// in MakeFrame does not touch them.
void Emblem(cairo_t* cr) {
    TextStyle s = MenuStyle::PlainHighlight(34, Font::SerifBold);
    s.glowRadius = 6;
    s.glow = Hex(0x9A70FF, 0.7);
    DrawText(cr, {560, 500, 210, 50}, "Karvelle", s);
    TextStyle sub = MenuStyle::PlainNormal(15, Font::Serif);
    DrawText(cr, {560, 546, 210, 24}, "Tessmoor", sub);
}

} // namespace

// Works from back to front and cuts the field out last, which also erases the part of the
// background and weave that fell inside it.
Bytes MakeFrame() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    PanelBackground(cr);
    // The border stays outside the field, whose window is fully transparent.
    RoundedRect(cr, {kField.x - 5, kField.y - 5, kField.w + 10, kField.h + 10}, 6);
    SetColour(cr, Hex(0x8FA0E0, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, {kField.x - 2, kField.y - 2, kField.w + 4, kField.h + 4}, 3);
    SetColour(cr, Hex(0x05040E));
    cairo_stroke(cr);
    // Dividers between the groups of values.
    const double rules[] = {148, 314};
    for (double y : rules) {
        cairo_move_to(cr, 540, y);
        cairo_line_to(cr, 786, y);
    }
    SetColour(cr, Hex(0x8FA0E0, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Emblem(cr);
    // CLEAR erases to full transparency whatever the source colour. Filling with a transparent
    // colour under the default operator would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, kField.x, kField.y, kField.w, kField.h);
    cairo_fill(cr);
    return c.png();
}

// Digits sit in cells of 13 x 21, six to a row, with 0 after 9: 7 is the first cell of the second
// row and 0 the fourth, at x 39.
Bytes MakeFrameDigits() {
    Canvas c(128, 64);
    cairo_t* cr = c.cr();
    TextStyle s = MenuStyle::PlainNormal(19, Font::CondensedBold);
    s.fill = Palette::kWhite;
    s.outlineWidth = 1.5;
    s.inset = 0;
    const char* row0 = "123456";
    const char* row1 = "7890";
    for (int i = 0; i < 6; ++i)
        DrawText(cr, {13.0 * i, 0, 13, 21}, std::string(1, row0[i]), s);
    for (int i = 0; i < 4; ++i)
        DrawText(cr, {13.0 * i, 21, 13, 21}, std::string(1, row1[i]), s);
    // The group separator: a comma sitting on the digits' baseline.
    cairo_arc(cr, 55, 36.5, 1.8, 0, 2 * M_PI);
    cairo_move_to(cr, 56.6, 36.8);
    cairo_curve_to(cr, 56.6, 39.5, 55.2, 41, 53.6, 41.5);
    cairo_line_to(cr, 53.4, 40.5);
    cairo_curve_to(cr, 54.3, 40, 54.8, 39.2, 54.8, 38.2);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x0A0B1E, 0.9));
    cairo_set_line_width(cr, 2);
    // The outline is stroked first and the path kept, so the fill covers its inner half and about
    // 1 pixel stays visible round the comma.
    cairo_stroke_preserve(cr);
    SetColour(cr, Palette::kWhite);
    cairo_fill(cr);
    return c.png();
}

Bytes MakeFrameLabels() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    struct Label {
        double y;
        const char* text;
    };
    // Rows 0-171 are shown at screen y 70, rows 200-255 at screen y 242.
    const Label labels[] = {{10, "HI-SCORE"}, {38, "SCORE"},  {94, "PLAYER"}, {122, "BOMB"},
                            {150, "ITEMS"},   {206, "GRAZE"}, {235, "POINT"}};
    for (const Label& l : labels) {
        TextStyle s =
            MenuStyle::Aligned(MenuStyle::PlainNormal(17, Font::CondensedBold), Align::Left);
        s.fill = Hex(0xC8D0F0);
        s.outlineWidth = 1.5;
        s.inset = 1;
        DrawText(cr, {10, l.y, 88, 21}, l.text, s);
        // The last label has no room for its rule: 235 + 23 = 258 is past the 256 rows, while 206
        // + 23 = 229 fits.
        if (l.y + 23 > 256) continue;
        cairo_move_to(cr, 12, l.y + 22.5);
        cairo_line_to(cr, 92, l.y + 22.5);
        SetColour(cr, Hex(0x63D8F2, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return c.png();
}

Bytes MakeLifeGauge() {
    Canvas c(408, 16);
    cairo_t* cr = c.cr();
    RoundedRect(cr, {0.5, 0.5, 407, 15}, 4);
    SetColour(cr, Hex(0x0A0B1E, 0.75));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xD8E4FF, 0.95));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Half coordinates put the 1-wide line on whole pixels, so it stays sharp and leaves exactly
    // 400 x 8 inside it, from (4, 4) to (404, 12).
    cairo_rectangle(cr, 3.5, 3.5, 401, 9);
    SetColour(cr, Hex(0x63D8F2, 0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return c.png();
}

Bytes MakeMarkers() {
    Canvas c(64, 32);
    cairo_t* cr = c.cr();
    // Bomb: a five-pointed star.
    cairo_move_to(cr, 12, 2);
    // Steps of 36 degrees from straight up: odd k gives a notch at radius 4.5, even k a tip. For k
    // = 5 the angle is 90 degrees, a notch at (12, 17.5).
    for (int k = 1; k < 10; ++k) {
        double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 4.5 : 10;
        cairo_line_to(cr, 12 + r * std::cos(a), 13 + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, Hex(0x0A0B1E));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0x7CF0A0));
    cairo_fill(cr);
    // Life: a heart.
    cairo_move_to(cr, 36, 20.5);
    cairo_curve_to(cr, 26, 13, 27, 4, 32, 4);
    cairo_curve_to(cr, 34.5, 4, 36, 6, 36, 7.5);
    cairo_curve_to(cr, 36, 6, 37.5, 4, 40, 4);
    cairo_curve_to(cr, 45, 4, 46, 13, 36, 20.5);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x0A0B1E));
    // Uses the line width of 2.5 still set from the star; the fill above has already emptied the
    // star's path.
    cairo_stroke_preserve(cr);
    SetColour(cr, Palette::kRose);
    cairo_fill(cr);
    return c.png();
}

Bytes MakeDreamGauge() {
    Canvas c(128, 8);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0.5, 0.5, 63, 7);
    SetColour(cr, Hex(0x0A0B1E, 0.7));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xD0C8FF, 0.95));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_t* bar = cairo_pattern_create_linear(64, 0, 124, 0);
    cairo_pattern_add_color_stop_rgb(bar, 0, 0.55, 0.35, 1.0);
    cairo_pattern_add_color_stop_rgb(bar, 1, 1.0, 0.55, 0.8);
    // The bar lies beside the frame, not in it. At 60 x 4 it would fit the frame's 62 x 6 inside
    // with 1 pixel to spare all round.
    cairo_rectangle(cr, 64, 2, 60, 4);
    cairo_set_source(cr, bar);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    return c.png();
}

} // namespace Assets
