// The two character-set sheets of menu words. Every word has a normal and a highlighted form at
// a fixed offset; both sheets are drawn additively.
#include "assets/Generators.h"
#include "assets/menus/MenuStyle.h"

namespace Assets {
namespace {

using namespace MenuStyle;

constexpr double kHl = 512; // the highlighted form of a word in 文字セット lies this far down

// Draws a word in its normal and highlighted forms.
void Word(cairo_t* cr, Rect r, const char* text, double size, Align a = Align::Centre,
          Font f = Font::SansBold) {
    DrawText(cr, r, text, Aligned(AddNormal(size, f), a));
    DrawText(cr, {r.x, r.y + kHl, r.w, r.h}, text, Aligned(AddHighlight(size, f), a));
}

// A heading has one form only: larger, serif, gold.
void Heading(cairo_t* cr, Rect r, const char* text, double size) {
    TextStyle s = AddHighlight(size, Font::SerifBold);
    s.fillBottom = Palette::kGold;
    s.glow = Hex(0x8A5CF0, 0.8);
    DrawText(cr, r, text, s);
}

void TwoLines(cairo_t* cr, Rect r, const char* first, const char* second, bool highlighted) {
    TextStyle s = highlighted ? AddHighlight(19, Font::Sans) : AddNormal(19, Font::Sans);
    s.glowRadius = highlighted ? 3 : 2;
    s.align = Align::Left;
    DrawText(cr, {r.x, r.y, r.w, r.h / 2 + 1}, first, s);
    DrawText(cr, {r.x, r.y + r.h / 2 - 1, r.w, r.h / 2 + 1}, second, s);
}

} // namespace

Bytes MakeMenuWords() {
    Canvas c(1024, 1024);
    cairo_t* cr = c.cr();
    const char* slots[7] = {"START", "EXTRA", "REPLAY", "SCORE", "MUSIC", "CONFIG", "EXIT"};
    for (int s = 0; s < 7; ++s)
        Word(cr, {10, 32.0 * s + 2, 120, 32}, slots[s], 22, Align::Left);

    Heading(cr, {170, 0, 150, 50}, "PAUSE", 34);
    const char* pause[3] = {"RESUME", "RETRY", "BACK TO TITLE"};
    for (int i = 0; i < 3; ++i)
        Word(cr, {130, 50.0 + 68 * i, 310, 68}, pause[i], 34);

    Heading(cr, {655, 75, 350, 55}, "SELECT LEVEL", 36);
    const char* levels[3] = {"EASY", "NORMAL", "HARD"};
    for (int i = 0; i < 3; ++i)
        Word(cr, {455, 35.0 + 45 * i, 190, 45}, levels[i], 30);

    Heading(cr, {655, 20, 350, 55}, "SELECT SHIP", 36);
    const char* ships[3] = {"SEEKER", "LANCER", "STRIKER"};
    for (int i = 0; i < 3; ++i)
        Word(cr, {42, 260.0 + 37 * i, 160, 37}, ships[i], 28, Align::Left);

    const char* about[3][2] = {
        {"Homing shots that find their own way.", "Bomb: a swarm of seeking orbs."},
        {"Twin lasers that pierce the line.", "Bomb: a spinning star of light."},
        {"A wide spread, stronger when it counts.", "Bomb: a ring that clears the air."}};
    for (int i = 0; i < 3; ++i) {
        Rect r{235, 260.0 + 49 * i, 430, 47};
        TwoLines(cr, r, about[i][0], about[i][1], false);
        TwoLines(cr, {r.x, r.y + kHl, r.w, r.h}, about[i][0], about[i][1], true);
    }
    return c.png();
}

Bytes MakeMenuWords2() {
    Canvas c(512, 1024);
    cairo_t* cr = c.cr();
    // The opening wave samples rows 240-299 for this banner: rows 295-299 stay empty.
    TextStyle banner = AddHighlight(48, Font::SerifBold);
    banner.fill = Hex(0xFFB0C8);
    banner.fillBottom = Hex(0xFF5A7A);
    banner.glow = Hex(0xFF3A60, 0.8);
    banner.inset = 4;
    DrawText(cr, {40, 240, 320, 55}, "GAME OVER", banner);

    const char* entries[3] = {"CONTINUE", "RETRY", "QUIT"};
    for (int i = 0; i < 3; ++i) {
        DrawText(cr, {30, 310.0 + 40 * i, 340, 40}, entries[i], AddHighlight(28));
        DrawText(cr, {30, 440.0 + 40 * i, 340, 40}, entries[i], AddNormal(28));
    }
    Heading(cr, {15, 74, 306, 46}, "SAVE THE REPLAY?", 30);
    DrawText(cr, {33, 125, 115, 45}, "YES", AddNormal(30));
    DrawText(cr, {33, 174, 115, 45}, "YES", AddHighlight(30));
    DrawText(cr, {175, 125, 95, 45}, "NO", AddNormal(30));
    DrawText(cr, {175, 174, 95, 45}, "NO", AddHighlight(30));
    Heading(cr, {35, 25, 270, 45}, "ENTER YOUR NAME", 30);
    return c.png();
}

} // namespace Assets
