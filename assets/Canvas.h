// Drawing surfaces for the image members: a cairo ARGB32 canvas, the palette, fonts and text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "assets/Bytes.h"

namespace Assets {

struct Rgba {
    double r, g, b, a;
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba mix(const Rgba& o, double t) const;
};

// 0xRRGGBB with an alpha.
Rgba Hex(std::uint32_t rgb, double alpha = 1.0);

// One palette for the whole game.
namespace Palette {
inline const Rgba kNight = Hex(0x0B0E24);
inline const Rgba kDusk = Hex(0x1D1A45);
inline const Rgba kViolet = Hex(0x5B3FA8);
inline const Rgba kCyan = Hex(0x63D8F2);
inline const Rgba kGold = Hex(0xFFD27A);
inline const Rgba kRose = Hex(0xFF7FA6);
inline const Rgba kMist = Hex(0xC9D3EE);
inline const Rgba kWhite = Hex(0xFFFFFF);
inline const Rgba kInk = Hex(0x070812);
} // namespace Palette

// Hue-ordered colour c (0..15) shared by every bullet sheet and the spawn glows; 15 is white.
Rgba BulletColour(int c);

enum class Font { Sans, SansBold, Condensed, CondensedBold, Serif, SerifBold, Mono, MonoBold };

enum class Align { Left, Centre, Right };

struct Rect {
    double x, y, w, h;
};

struct TextStyle {
    Font font = Font::SansBold;
    double size = 24; // largest size; shrunk until the text fits
    Rgba fill = Palette::kWhite;
    Rgba outline = {0, 0, 0, 0}; // drawn under the fill
    double outlineWidth = 0;
    Rgba glow = {0, 0, 0, 0}; // soft halo built from widening strokes
    double glowRadius = 0;
    Align align = Align::Centre;
    double inset = 2;      // the text stays this far inside its rectangle
    bool fit = true;       // shrink until the line fits; else only clip
    double stretch = 1;    // horizontal scale of the glyphs (0.7: tall and narrow)
    bool gradient = false; // fill fades from `fill` at the top to `fillBottom`
    Rgba fillBottom = Palette::kWhite;
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Bytes png(bool keepPremultiplied = false) const;

    // Sets every pixel from a function of the pixel centre (straight alpha in, stored
    // premultiplied), for patterns that must tile exactly.
    template <class F> void shade(F colourAt);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

template <class F> void Canvas::shade(F colourAt) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    auto byte = [](double v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint32_t>(v * 255 + 0.5);
    };
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width_; ++x) {
            Rgba c = colourAt(x + 0.5, y + 0.5);
            double a = c.a < 0 ? 0 : (c.a > 1 ? 1 : c.a);
            row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void SetColour(cairo_t* cr, const Rgba& c);
void SelectFont(cairo_t* cr, Font font, double size, double stretch = 1);

// Draws one line of text inside r, centred vertically, clipped to r shrunk by the inset.
void DrawText(cairo_t* cr, const Rect& r, std::string_view text, const TextStyle& style);

// Soft radial glow: colour at the centre fading to transparent at radius.
void FillGlow(cairo_t* cr, double cx, double cy, double radius, const Rgba& colour,
              double coreFraction = 0.0);

void RoundedRect(cairo_t* cr, const Rect& r, double radius);

// Small reproducible random numbers for the art.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {
        if (state_ == 0) state_ = 1;
    }
    std::uint32_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
};

} // namespace Assets
