// The bomb pictures and the ring of the death and barrier-break effects. All are drawn
// additively and scaled, so they fade to nothing before the image edge.
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

// Arcs of light swirling round a centre, for the bomb orbs.
void Swirl(cairo_t* cr, double cx, double cy, double r, const Rgba& colour, int arms, double turn) {
    for (int k = 0; k < arms; ++k) {
        double a = turn + k * kTau / arms;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * (0.55 + 0.1 * (k % 2)), a, a + 1.6);
        GlowStroke(cr, colour, 2.2, 2.5);
    }
}

} // namespace

// Eight orbs in the palette; the hit circle is 45 px at scale 1.
Bytes MakeBombOrbs() {
    Canvas c(512, 256);
    cairo_t* cr = c.cr();
    Cells(4, 2, 128, 128, [&](int i, double x, double y) {
        Rgba col = BulletColour((i * 2) % 16).mix(Palette::kWhite, i == 7 ? 0 : 0.1);
        double cx = x + 64, cy = y + 64;
        Circle(cr, cx, cy, 62);
        FillRadial(cr, cx, cy, 62,
                   {{0, Palette::kWhite},
                    {0.2, col.mix(Palette::kWhite, 0.6)},
                    {0.5, col.withAlpha(0.75)},
                    {0.72, col.withAlpha(0.35)},
                    {1, col.withAlpha(0)}});
        Swirl(cr, cx, cy, 64, col.mix(Palette::kWhite, 0.3).withAlpha(0.7), 3, i * 0.7);
        Circle(cr, cx, cy, 45);
        Stroke(cr, col.mix(Palette::kWhite, 0.5).withAlpha(0.55), 1.5);
    });
    return c.png();
}

// One triangle of circumradius 220; the game draws it twice, turned both ways, as a star.
Bytes MakeBombTriangle() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    const Rgba cyan = Hex(0x8FE8FF);
    Star(cr, 256, 256, 3, 220, 0);
    FillRadial(cr, 256, 256, 220,
               {{0, cyan.withAlpha(0.2)}, {0.5, cyan.withAlpha(0.08)}, {1, cyan.withAlpha(0.02)}});
    Star(cr, 256, 256, 3, 220, 0);
    GlowStroke(cr, cyan, 5, 6);
    Star(cr, 256, 256, 3, 196, 0);
    GlowStroke(cr, cyan.withAlpha(0.55), 1.5, 2);
    Circle(cr, 256, 256, 104);
    GlowStroke(cr, cyan.withAlpha(0.6), 2, 3);
    // Tick marks along each side, like a ruler of light.
    for (int s = 0; s < 3; ++s) {
        double a0 = -M_PI / 2 + s * kTau / 3, a1 = a0 + kTau / 3;
        double x0 = 256 + 208 * std::cos(a0), y0 = 256 + 208 * std::sin(a0);
        double x1 = 256 + 208 * std::cos(a1), y1 = 256 + 208 * std::sin(a1);
        for (int k = 2; k < 19; ++k) {
            double t = k / 20.0;
            Circle(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, k % 3 ? 1.6 : 2.8);
            SetColour(cr, Palette::kWhite.withAlpha(0.7));
            cairo_fill(cr);
        }
    }
    Circle(cr, 256, 256, 40);
    FillRadial(cr, 256, 256, 40, {{0, Palette::kWhite.withAlpha(0.6)}, {1, cyan.withAlpha(0)}});
    return c.png();
}

// A thin ring of radius 230: the barrier break clears shots out to exactly this ring.
Bytes MakeRing() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    Circle(cr, 256, 256, 252);
    FillRadial(cr, 256, 256, 252,
               {{0, Hex(0xB8D0FF, 0)},
                {0.8, Hex(0xB8D0FF, 0.0)},
                {0.913, Hex(0xC8DAFF, 0.6)},
                {0.96, Hex(0xB8D0FF, 0.15)},
                {1, Hex(0xB8D0FF, 0)}});
    Circle(cr, 256, 256, 230);
    GlowStroke(cr, Hex(0xD8E4FF, 0.95), 4, 4);
    return c.png();
}

// The ship-2 bomb: a disc tinted and faded by the game, brightest at its rim.
Bytes MakeBombCircle() {
    Canvas c(512, 512);
    cairo_t* cr = c.cr();
    Circle(cr, 256, 256, 254);
    FillRadial(cr, 256, 256, 254,
               {{0, Hex(0xFFFFFF, 0.45)},
                {0.6, Hex(0xFFFFFF, 0.55)},
                {0.93, Hex(0xFFFFFF, 0.95)},
                {1, Hex(0xFFFFFF, 0)}});
    for (int k = 1; k <= 4; ++k) {
        Circle(cr, 256, 256, 50.0 * k);
        Stroke(cr, Hex(0xFFFFFF, 0.35), 3);
    }
    Circle(cr, 256, 256, 240);
    GlowStroke(cr, Hex(0xFFFFFF, 1), 5, 3);
    return c.png();
}

} // namespace Assets
