/*
 * Draws text, glows and rounded shapes through cairo, and supplies the colours and seeded random
 * numbers that go with them. Canvas owns a surface and its context, while the drawing functions
 * take a bare cairo_t. Text runs from DrawText through FitSize and SelectFont to a per-thread
 * cache of font faces opened on first use. DrawText restores the context state it changes;
 * SetColour, SelectFont and FillGlow leave their source or font set.
 */
#include "assets/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "assets/Png.h"
#include "assets/SystemFiles.h"

namespace Assets {
namespace {

const SystemFile& FontFile(Font f) {
    switch (f) {
    case Font::Sans:
        return SystemFiles::kSans;
    case Font::SansBold:
        return SystemFiles::kSansBold;
    case Font::Condensed:
        return SystemFiles::kCondensed;
    case Font::CondensedBold:
        return SystemFiles::kCondensedBold;
    case Font::Serif:
        return SystemFiles::kSerif;
    case Font::SerifBold:
        return SystemFiles::kSerifBold;
    case Font::Mono:
        return SystemFiles::kMono;
    case Font::MonoBold:
        return SystemFiles::kMonoBold;
    }
    // Reached only by a value outside the enumerators.
    return SystemFiles::kSans;
}

// FreeType faces are not shared between threads: each worker opens its own.
class FontCache {
public:
    FontCache() {
        if (FT_Init_FreeType(&library_)) throw std::runtime_error("freetype: init failed");
    }
    ~FontCache() {
        for (cairo_font_face_t* face : faces_) {
            if (face) cairo_font_face_destroy(face);
        }
        // The FT_Faces belong to the cairo faces, which may outlive this object inside
        // cairo's caches; the library is therefore left to process exit.
    }
    cairo_font_face_t* get(Font f) {
        auto& face = faces_[static_cast<int>(f)];
        if (!face) face = open(f);
        return face;
    }

private:
    cairo_font_face_t* open(Font f) {
        const SystemFile& file = FontFile(f);
        FT_Face ft = nullptr;
        // A failed open throws before get stores anything, so the slot stays null and a later
        // request tries again.
        if (FT_New_Face(library_, file.path, 0, &ft)) throw MissingSystemFile("font", file);
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // cairo tells user data apart by the address of the key, so the key must be static. The
        // callback closes the FT_Face once cairo drops its last reference to the face; closing it
        // earlier would leave cairo with a dangling pointer.
        static const cairo_user_data_key_t key{};
        cairo_font_face_set_user_data(face, &key, ft,
                                      [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        return face;
    }

    FT_Library library_ = nullptr;
    // Indexed by the Font value, so the size must grow with the enum. A slot is null until its
    // font is first requested.
    std::array<cairo_font_face_t*, 8> faces_{};
};

FontCache& Fonts() {
    thread_local FontCache cache;
    return cache;
}

} // namespace

// Linear in each channel, alpha included: t = 0 gives this colour and t = 1 gives o. t is not
// clamped.
Rgba Rgba::mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// 0xFFD27A becomes 1.0, 210/255 = 0.82 and 122/255 = 0.48.
Rgba Hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

Rgba BulletColour(int c) {
    static const std::uint32_t kColours[16] = {
        0xFF4040, 0xFF7A2E, 0xFFB020, 0xFFE03A, 0xB8F03A, 0x4CE060, 0x30E0B0, 0x36D8F0,
        0x40A0FF, 0x4F64FF, 0x8A50FF, 0xC050F0, 0xF050D0, 0xFF5A96, 0xA0A8B8, 0xF4F4F4};
    // The mask wraps the index, so 16 gives colour 0 again and -1 gives colour 15.
    return Hex(kColours[c & 15]);
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    // cairo_create on a failed surface returns a context that carries the error, so one check
    // covers both calls.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: no canvas");
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    // Advances are then not rounded to whole pixels, so measured widths follow size and stretch
    // smoothly.
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, opt);
    cairo_font_options_destroy(opt);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Bytes Canvas::png(bool keepPremultiplied) const {
    return EncodePng(surface_, keepPremultiplied);
}

void SetColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void SelectFont(cairo_t* cr, Font font, double size, double stretch) {
    cairo_set_font_face(cr, Fonts().get(font));
    cairo_matrix_t m;
    // Only x is stretched: size 20 with stretch 0.7 gives an em 14 wide and 20 tall.
    cairo_matrix_init_scale(&m, size * stretch, size);
    cairo_set_font_matrix(cr, &m);
}

namespace {

// Largest size not above style.size whose line fits the box.
double FitSize(cairo_t* cr, std::string_view text, const TextStyle& s, double w, double h) {
    std::string str(text);
    double size = s.size;
    // Each step takes off 5 %: 24, 22.8, 21.66 and so on, so the result can lie slightly below the
    // true largest fit. After 60 steps the size is about 4.6 % of the start and is returned even
    // if the line is still too big; the clip in DrawText then cuts it.
    for (int i = 0; i < 60; ++i) {
        SelectFont(cr, s.font, size, s.stretch);
        cairo_text_extents_t te;
        cairo_font_extents_t fe;
        cairo_text_extents(cr, str.c_str(), &te);
        cairo_font_extents(cr, &fe);
        // Reserves the outline and half the glow on each side. DrawText uses the same margin, so
        // the two must change together.
        double margin = s.outlineWidth + s.glowRadius * 0.5;
        if (te.x_advance + 2 * margin <= w && fe.ascent * 0.92 + 2 * margin <= h) break;
        size *= 0.95;
    }
    return size;
}

} // namespace

void DrawText(cairo_t* cr, const Rect& r, std::string_view text, const TextStyle& s) {
    Rect box{r.x + s.inset, r.y + s.inset, r.w - 2 * s.inset, r.h - 2 * s.inset};
    if (box.w <= 0 || box.h <= 0 || text.empty()) return;
    // cairo needs a terminated string, which a string_view does not promise.
    std::string str(text);
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    double size = s.fit ? FitSize(cr, text, s, box.w, box.h) : s.size;
    SelectFont(cr, s.font, size, s.stretch);
    cairo_text_extents_t te;
    cairo_text_extents(cr, str.c_str(), &te);
    // Capital height of DejaVu is about 0.73 em: centre that band in the box.
    double cap = size * 0.73;
    // For a box at y = 10 with height 40 and size 24, cap is 17.52 and the baseline 38.76.
    // Capitals then span 21.24 to 38.76, with 11.24 free above and below.
    double baseline = box.y + (box.h + cap) / 2;
    double margin = s.outlineWidth + s.glowRadius * 0.5;
    double x = box.x + (box.w - te.x_advance) / 2;
    if (s.align == Align::Left) x = box.x + margin;
    if (s.align == Align::Right) x = box.x + box.w - margin - te.x_advance;
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, str.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s.glowRadius > 0) {
        // The widest stroke comes first: a radius of 6 gives widths 12, 10, 8, 6, 4, 2 along the
        // same path. The layers pile up towards the glyph, so an opaque glow reaches about 0.65
        // there and 0.16 at its rim.
        for (int k = 6; k >= 1; --k) {
            SetColour(cr, s.glow.withAlpha(s.glow.a * 0.16));
            cairo_set_line_width(cr, s.glowRadius * 2 * k / 6);
            cairo_stroke_preserve(cr);
        }
    }
    if (s.outlineWidth > 0) {
        SetColour(cr, s.outline);
        // A stroke straddles its path, so double width puts outlineWidth outside the glyph; the
        // inner half is painted over by the fill, which must therefore come last.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    if (s.gradient) {
        // The fade covers the capital height only. Descenders below the baseline keep the
        // fillBottom colour, because cairo pads a gradient beyond its ends.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - cap, 0, baseline);
        cairo_pattern_add_color_stop_rgba(p, 0, s.fill.r, s.fill.g, s.fill.b, s.fill.a);
        cairo_pattern_add_color_stop_rgba(p, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b,
                                          s.fillBottom.a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        SetColour(cr, s.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void FillGlow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    if (core > 0) cairo_pattern_add_color_stop_rgba(p, core, c.r, c.g, c.b, c.a);
    // The middle stop bends the falloff. With core 0.2 the colour is full up to 0.2, at 35 % of
    // its alpha at 0.56 and gone at 1.
    cairo_pattern_add_color_stop_rgba(p, core + (1 - core) * 0.45, c.r, c.g, c.b, c.a * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, const Rect& r, double rad) {
    // Larger radii would make the corner arcs overlap: a 40 by 10 rectangle asked for radius 8
    // gets 5.
    rad = std::min({rad, r.w / 2, r.h / 2});
    // Without this, the first arc would be joined by a line to any current point. The shape is
    // only added to the path; the caller fills or strokes it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.w - rad, r.y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr, r.x + r.w - rad, r.y + r.h - rad, rad, 0, M_PI / 2);
    cairo_arc(cr, r.x + rad, r.y + r.h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + rad, r.y + rad, rad, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Zero would map to zero forever, which is why the constructor replaces a zero state. A nonzero
// state never becomes zero here. Changing a shift changes the sequence of every seed.
std::uint32_t Rng::next() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Rng::uniform() {
    // Uses the top 24 bits over 2^24, so the largest result is 16777215/16777216, just below 1.
    return (next() >> 8) * (1.0 / 16777216.0);
}

} // namespace Assets
