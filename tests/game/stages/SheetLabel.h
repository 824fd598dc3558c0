// The labels of the contact sheets the scene runner's tools and tests draw: white monospace text
// on a tile's strip, and the font caches given back once the sheet is written.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace SceneTesting {

// Text with its baseline at (x, y).
inline void DrawSheetLabel(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// So that the leak checker sees nothing left.
inline void ReleaseSheetFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace SceneTesting
