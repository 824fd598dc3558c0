// Text looks shared by the menu sheets: one pair (normal, highlighted) for sheets drawn
// additively, one pair for sheets drawn with plain alpha blending.
#pragma once

#include "assets/Canvas.h"

namespace Assets::MenuStyle {

// Additive sheets: black adds nothing, so no outline; the glow does the work. The normal form is
// a dim blue-grey and the highlighted one warm white and gold, so the entry under the cursor
// differs in colour and brightness, not by its glow alone.
inline TextStyle AddNormal(double size, Font font = Font::SansBold) {
    TextStyle s;
    s.font = font;
    s.size = size;
    s.fill = Hex(0x545A7E);
    s.glow = Hex(0x262A66, 0.45);
    s.glowRadius = 2;
    return s;
}

inline TextStyle AddHighlight(double size, Font font = Font::SansBold) {
    TextStyle s;
    s.font = font;
    s.size = size;
    s.gradient = true;
    s.fill = Palette::kWhite;
    s.fillBottom = Hex(0xFFDC88);
    s.glow = Hex(0xFF9A3C, 0.9);
    s.glowRadius = 6;
    return s;
}

// Plain alpha sheets: a dark outline keeps the words readable over any background.
inline TextStyle PlainNormal(double size, Font font = Font::SansBold) {
    TextStyle s;
    s.font = font;
    s.size = size;
    s.fill = Hex(0xB8C0DC);
    s.outline = Hex(0x0A0B1E, 0.9);
    s.outlineWidth = 2;
    return s;
}

inline TextStyle PlainHighlight(double size, Font font = Font::SansBold) {
    TextStyle s;
    s.font = font;
    s.size = size;
    s.gradient = true;
    s.fill = Palette::kWhite;
    s.fillBottom = Palette::kGold;
    s.outline = Hex(0x14102E, 0.95);
    s.outlineWidth = 2;
    s.glow = Hex(0x63D8F2, 0.8);
    s.glowRadius = 5;
    return s;
}

// The unmarked form of a word whose marked form is PlainHighlight: dimmer than PlainNormal.
inline TextStyle PlainUnmarked(double size, Font font = Font::SansBold) {
    TextStyle s = PlainNormal(size, font);
    s.fill = Hex(0x687090);
    return s;
}

inline TextStyle Aligned(TextStyle s, Align a) {
    s.align = a;
    return s;
}

} // namespace Assets::MenuStyle
