// The stage result: a panel with its labels (the numbers are drawn beside them from the digits
// sheet) and the digits 1 2 3 4 5 6 7 8 9 0.
#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {

using namespace MenuStyle;

Bytes MakeResult() {
    Canvas c(512, 576);
    cairo_t* cr = c.cr();
    RoundedRect(cr, {24, 40, 464, 330}, 14);
    SetColour(cr, Hex(0x0C0E28, 0.55));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x8FA0E0, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    TextStyle title = PlainHighlight(40, Font::SerifBold);
    title.glowRadius = 6;
    DrawText(cr, {24, 60, 464, 64}, "STAGE CLEAR", title);

    // Sheet rows where the numbers stand; their right edge is x 412.
    struct Row {
        double y;
        const char* label;
    };
    const Row rows[] = {{149, "Items"}, {179, "Point value"}, {204, "Graze"},
                        {231, "Level"}, {261, "Stage"},       {314, "Bonus"}};
    for (const Row& r : rows) {
        TextStyle s = Aligned(PlainNormal(22), Align::Left);
        s.inset = 4;
        if (r.y == 314) s = Aligned(PlainHighlight(24), Align::Left);
        DrawText(cr, {48, r.y, 220, 32}, r.label, s);
    }
    cairo_move_to(cr, 48, 300);
    cairo_line_to(cr, 464, 300);
    SetColour(cr, Hex(0x8FA0E0, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.png();
}

Bytes MakeResultDigits() {
    Canvas c(128, 32);
    cairo_t* cr = c.cr();
    const char* digits = "1234567890";
    for (int k = 0; k < 10; ++k) {
        TextStyle s = PlainHighlight(26, Font::CondensedBold);
        s.stretch = 0.72;
        s.glowRadius = 0;
        s.outlineWidth = 1.5;
        s.inset = 0;
        DrawText(cr, {1.0 + 11 * k, 0, 11, 32}, std::string(1, digits[k]), s);
    }
    return c.png();
}

} // namespace Assets
