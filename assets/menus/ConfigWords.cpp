// The configuration screen's labels and the music room's track titles. Both sheets are drawn
// with plain alpha blending and keep each highlighted form at a fixed x offset.
#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

using namespace MenuStyle;

constexpr double kConfigHl = 251;
constexpr double kMusicHl = 160;

} // namespace

Bytes MakeConfigWords() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    struct Label {
        Rect r;
        const char* text;
        bool highlight;
    };
    // Neighbouring rectangles share up to three rows, so every word keeps an inset of three.
    const Label labels[] = {
        {{8, 14, 85, 34}, "MUSIC", true},        {{8, 45, 85, 34}, "SOUND", true},
        {{8, 78, 180, 34}, "SCREEN MODE", true}, {{90, 112, 155, 32}, "FULL SCREEN", true},
        {{90, 142, 155, 32}, "WINDOW", true},    {{8, 176, 160, 32}, "JOYSTICK", false},
        {{60, 208, 90, 32}, "SHOT", true},       {{60, 240, 90, 32}, "BOMB", true},
        {{60, 270, 90, 32}, "SLOW", true},       {{60, 304, 90, 32}, "PAUSE", true},
    };
    for (const Label& l : labels) {
        TextStyle normal = Aligned(l.highlight ? PlainUnmarked(19) : PlainNormal(19), Align::Left);
        normal.inset = 3;
        if (!l.highlight) {
            normal.fill = Hex(0x9FD8EE);
            normal.font = Font::SerifBold;
        }
        DrawText(cr, l.r, l.text, normal);
        if (l.highlight) {
            TextStyle hl = Aligned(PlainHighlight(19), Align::Left);
            hl.inset = 3;
            hl.glowRadius = 3;
            hl.outlineWidth = 1.5;
            DrawText(cr, {l.r.x + kConfigHl, l.r.y, l.r.w, l.r.h}, l.text, hl);
        }
    }
    return c.png();
}

Bytes MakeMusicTitles() {
    Canvas c(512, 256);
    cairo_t* cr = c.cr();
    const char* titles[9] = {"1. Eclipse", "2. Beginning",    "3. Touch",
                             "4. Pursuit", "5. Bewilderment", "6. Reason",
                             "7. Chant",   "8. Awakening",    "- - - - - - -"};
    for (int n = 0; n < 9; ++n) {
        Rect r{10, 10.0 + 21 * n, 128, 21};
        TextStyle normal = Aligned(PlainUnmarked(16, Font::CondensedBold), Align::Left);
        normal.outlineWidth = 1.5;
        normal.inset = 1;
        TextStyle hl = Aligned(PlainHighlight(16, Font::CondensedBold), Align::Left);
        hl.outlineWidth = 1.1;
        hl.glowRadius = 2;
        hl.inset = 1;
        DrawText(cr, r, titles[n], normal);
        DrawText(cr, {r.x + kMusicHl, r.y, r.w, r.h}, titles[n], hl);
    }
    return c.png();
}

} // namespace Assets
