// The name-entry character sheet: a 13 x 8 grid of glyphs with a highlighted copy to the right,
// the END key, and the comma the score list cuts out of it.
#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

using namespace MenuStyle;

constexpr double kHl = 374;

// Rows of the grid; cell (7, 6) is a comma, row 7 shows five glyphs and the END key.
const char* const kRows[8][13] = {
    {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"},
    {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"},
    {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"},
    {"n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "!", "?", "/"},
    {"!", "\"", "#", "$", "%", "&", "'", "(", ")", "=", "~", "|", "@"},
    {"`", "+", "*", ";", ":", "<", ">", ",", ".", "/", "\\", "-", "^"},
    {"_", "[", "]", "{", "}", "", "", "", "", "", "", "", ""},
};

TextStyle Glyph(bool highlighted) {
    TextStyle s =
        highlighted ? PlainHighlight(24, Font::MonoBold) : PlainNormal(24, Font::MonoBold);
    // The replay and score lists set these glyphs too: the plain ones stay light enough to
    // read, the marked ones are brighter, gold, and thinly outlined, so more of them is fill.
    if (!highlighted) s.fill = Hex(0xA4ACCC);
    s.glowRadius = highlighted ? 3 : 0;
    if (highlighted) s.outlineWidth = 1;
    // Names set glyphs 21 px apart in 26 px cells: the ink stays in the middle 20 px.
    s.inset = 3;
    return s;
}

void Comma(cairo_t* cr, double x, double y, bool highlighted) {
    // The score list cuts the comma as the 10 px column starting 3 px into its cell.
    TextStyle s = Glyph(highlighted);
    s.inset = 0;
    s.fit = false;
    DrawText(cr, {x + 3, y, 10, 32}, ",", s);
}

} // namespace

Bytes MakeNameEntryGlyphs() {
    Canvas c(1024, 512);
    cairo_t* cr = c.cr();
    for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 13; ++col) {
            double x = 5 + 26.0 * col, y = 11 + 33.0 * r;
            if (r == 6 && col == 7) {
                Comma(cr, x, y, false);
                Comma(cr, x + kHl, y, true);
                continue;
            }
            const char* g = kRows[r][col];
            if (!*g) continue;
            DrawText(cr, {x, y, 26, 32}, g, Glyph(false));
            DrawText(cr, {x + kHl, y, 26, 32}, g, Glyph(true));
        }
    }
    TextStyle end = PlainUnmarked(24);
    end.inset = 4;
    DrawText(cr, {265, 242, 78, 40}, "END", end);
    TextStyle endHl = PlainHighlight(24);
    endHl.inset = 4;
    DrawText(cr, {265 + kHl, 242, 78, 40}, "END", endHl);
    return c.png();
}

} // namespace Assets
