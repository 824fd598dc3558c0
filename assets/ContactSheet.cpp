/*
 * Decodes chosen PNG members from memory, packs them left to right into rows of a fixed-width
 * canvas and encodes the result as a PNG. It works in two passes, because the canvas cannot be
 * created before the total height is known. The first pass decodes and places the tiles; the
 * second draws each one and releases its image.
 */
#include "assets/ContactSheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "assets/Canvas.h"

namespace Assets {
namespace {

constexpr int kWidth = 2048, kGap = 10, kLabel = 16;

struct Reader {
    const Bytes* bytes;
    std::size_t at;
};

// cairo calls this repeatedly while decoding, and the Reader carries the position from call to
// call. A request past the end fails as a whole and puts the surface in an error state.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Small sheets are enlarged to show their pixels, large ones shrunk to fit a row.
double TileScale(int w, int h) {
    int side = std::max(w, h);
    if (side <= 32) return 4;
    if (side <= 128) return 2;
    if (side <= 512) return 1;
    // A 1024 by 512 sheet is scaled by 0.625 to 640 by 320. No tile gets wider than 640, so each
    // fits in a row.
    return 640.0 / side;
}

// Owns its image until the drawing pass destroys it. w and h are sizes on the canvas, and h
// includes the label strip.
struct Tile {
    int index;
    cairo_surface_t* image;
    double scale, x, y, w, h;
};

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip trims the last squares when a side is not a multiple of 8.
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j) {
        for (int i = 0; i * 8 < w; ++i) {
            cairo_set_source_rgb(cr, (i + j) % 2 ? 0.13 : 0.17, (i + j) % 2 ? 0.13 : 0.17,
                                 (i + j) % 2 ? 0.2 : 0.25);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

std::vector<int> FieldImageMembers() {
    return {0,  1,  2,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 18,  19,  22,  23, 24,
            25, 29, 30, 32, 35, 36, 37, 38, 39, 40, 41, 42, 43, 45,  46,  47,  48, 49,
            50, 51, 52, 53, 55, 58, 59, 60, 62, 63, 64, 65, 66, 112, 113, 114, 115};
}

Bytes MakeContactSheet(const std::vector<Bytes>& members, const std::vector<int>& indices) {
    std::vector<Tile> tiles;
    double x = kGap, y = kGap, rowHeight = 0;
    for (int i : indices) {
        // Each index must lie within members. The Reader can be local because cairo decodes the
        // whole image before returning.
        Reader r{&members[i], 0};
        cairo_surface_t* img = cairo_image_surface_create_from_png_stream(ReadBytes, &r);
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            // Even a failed surface has to be destroyed. The member is skipped and leaves no gap
            // in the row.
            cairo_surface_destroy(img);
            continue;
        }
        int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        double s = TileScale(w, h), tw = w * s, th = h * s + kLabel;
        // With x = 1700, a 512-wide tile would end at 2222 with its gap, so it starts a new row
        // below the tallest tile of this one.
        if (x + tw + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        tiles.push_back({.index = i, .image = img, .scale = s, .x = x, .y = y, .w = tw, .h = th});
        x += tw + kGap;
        rowHeight = std::max(rowHeight, th);
    }
    // y does not yet include the last row. With no tiles at all the sheet is 20 pixels high.
    int height = static_cast<int>(y + rowHeight + kGap);
    Canvas canvas(kWidth, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    for (const Tile& t : tiles) {
        TextStyle label;
        label.font = Font::Mono;
        label.size = 12;
        label.align = Align::Left;
        label.inset = 1;
        label.fill = Palette::kMist;
        int w = cairo_image_surface_get_width(t.image), h = cairo_image_surface_get_height(t.image);
        std::string text =
            std::to_string(t.index) + "  " + std::to_string(w) + "x" + std::to_string(h);
        DrawText(cr, {t.x, t.y, std::max(t.w, 90.0), kLabel}, text, label);
        Checker(cr, t.x, t.y + kLabel, t.w, t.h - kLabel);
        cairo_save(cr);
        // Translating before scaling keeps the position in canvas pixels; the other order would
        // multiply it by the scale.
        cairo_translate(cr, t.x, t.y + kLabel);
        cairo_scale(cr, t.scale, t.scale);
        cairo_set_source_surface(cr, t.image, 0, 0);
        // The filter belongs to the source pattern, so it is set after the source. Nearest keeps
        // enlarged pixels sharp.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 t.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(t.image);
    }
    return canvas.png();
}

} // namespace Assets
