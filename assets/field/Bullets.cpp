// Enemy bullet sheets and the spawn glows. Colour c of every 16-colour sheet is BulletColour(c).
// Every bullet has a white core, a saturated body in its colour and a thin dark outline, so it
// reads on dark, bright and saturated scenery alike, and fills most of its cell. Elongated bullets
// point up; every cell keeps a 1-px clear margin, since bullets are drawn turned and filtered.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

// A round bullet of outer radius r: a thin dark outline, a saturated body and a light core that
// takes `core` of the body's radius. The outline stays thin, so the body reads on dark scenery.
void Ball(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double core) {
    double rim = std::clamp(r * 0.12, 0.9, 1.6);
    Circle(cr, cx, cy, r);
    SetColour(cr, Rim(c));
    cairo_fill(cr);
    Circle(cr, cx, cy, r - rim);
    FillRadial(cr, cx, cy, r - rim,
               {{0, Palette::kWhite},
                {core, Palette::kWhite},
                {core + 0.2, c.mix(Palette::kWhite, 0.35)},
                {core + 0.36, c},
                {1, c}});
}

// A soft halo behind a bullet, for the larger kinds that have room for it.
void Halo(cairo_t* cr, double cx, double cy, double inner, double outer, const Rgba& c, double a) {
    Circle(cr, cx, cy, outer);
    FillRadial(cr, cx, cy, outer,
               {{0, c.withAlpha(a)}, {inner / outer, c.withAlpha(a)}, {1, c.withAlpha(0)}});
}

Bytes BallSheet(int cell, double radius, double core, double halo) {
    Canvas c(cell * 4, cell * 4);
    Cells(4, 4, cell, cell, [&](int i, double x, double y) {
        CellClip clip(c.cr(), x, y, cell, cell);
        double cx = x + cell / 2.0, cy = y + cell / 2.0;
        if (halo > radius) Halo(c.cr(), cx, cy, radius, halo, BulletColour(i), 0.55);
        Ball(c.cr(), cx, cy, radius, BulletColour(i), core);
    });
    return c.png();
}

// The path of an up-pointing shape from (x, y) points in a unit box, scaled to w x h.
void Outline(cairo_t* cr, double cx, double cy, double w, double h,
             std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (auto [px, py] : pts) {
        double x = cx + px * w / 2, y = cy + py * h / 2;
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Shades a faceted gem already outlined in the current path: a dark left face, a light right
// face and a white ridge down the middle, then the rim.
void Facets(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& c, double rim) {
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    FillLinear(cr, cx - w / 2, 0, cx + w / 2, 0,
               {{0, Shade(c, 0.6)},
                {0.42, c},
                {0.5, Palette::kWhite},
                {0.58, c.mix(Palette::kWhite, 0.5)},
                {1, c}},
               true);
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, w * 0.16, h * 0.3);
    SetColour(cr, Palette::kWhite.withAlpha(0.9));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, Rim(c), rim);
}

// A rounded, slightly pointed grain pointing up: the rice and slug shape.
void Grain(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + rx * 0.75, cy - ry * 0.75, cx + rx, cy - ry * 0.1, cx + rx,
                   cy + ry * 0.25);
    cairo_curve_to(cr, cx + rx, cy + ry * 0.8, cx + rx * 0.5, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * 0.5, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.25);
    cairo_curve_to(cr, cx - rx, cy - ry * 0.1, cx - rx * 0.75, cy - ry * 0.75, cx, cy - ry);
    cairo_close_path(cr);
}

void ShadedGrain(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& c) {
    Grain(cr, cx, cy, rx, ry);
    SetColour(cr, Rim(c));
    cairo_fill(cr);
    Grain(cr, cx, cy + 0.1, rx - 0.9, ry - 0.9);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx / ry, 1);
    FillRadial(cr, 0, 0, ry,
               {{0, Palette::kWhite},
                {0.3, Palette::kWhite},
                {0.5, c.mix(Palette::kWhite, 0.35)},
                {0.66, c},
                {1, c}});
    cairo_restore(cr);
}

// A blade pointing up: edge, fuller, guard and grip.
void Blade(cairo_t* cr, double cx, double top, double w, double len, const Rgba& steel,
           const Rgba& accent) {
    double base = top + len;
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + w * 0.45, top + len * 0.3, cx + w * 0.5, top + len * 0.7, cx + w * 0.42,
                   base);
    cairo_line_to(cr, cx - w * 0.42, base);
    cairo_curve_to(cr, cx - w * 0.5, top + len * 0.7, cx - w * 0.45, top + len * 0.3, cx, top);
    cairo_close_path(cr);
    cairo_path_t* blade = cairo_copy_path(cr);
    SetColour(cr, Rim(accent));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, blade);
    FillLinear(
        cr, cx - w / 2, 0, cx + w / 2, 0,
        {{0, Shade(steel, 0.62)}, {0.45, steel}, {0.52, Palette::kWhite}, {1, Shade(steel, 0.8)}});
    cairo_path_destroy(blade);
    cairo_move_to(cr, cx, top + 3);
    cairo_line_to(cr, cx, base - 1);
    Stroke(cr, accent.mix(Palette::kWhite, 0.3), 1);
    // Guard and grip.
    RoundedRect(cr, {cx - 5.5, base - 0.5, 11, 2.5}, 1);
    FillStroke(cr, accent, Rim(accent), 0.8);
    RoundedRect(cr, {cx - 1.6, base + 2, 3.2, 5.5}, 1.2);
    FillStroke(cr, Shade(accent, 0.7), Rim(accent), 0.8);
    Circle(cr, cx, base + 8.2, 1.6);
    FillStroke(cr, accent.mix(Palette::kWhite, 0.4), Rim(accent), 0.7);
}

} // namespace

Bytes MakeColourBalls() {
    return BallSheet(32, 11.5, 0.4, 14.8);
}
// The small ball fills its cell inside the clear margin: a 6-px disc in 8 px.
Bytes MakeSmallBalls() {
    return BallSheet(8, 3, 0.34, 0);
}
Bytes MakeMediumBalls() {
    return BallSheet(16, 7, 0.38, 0);
}
Bytes MakeLargeBalls() {
    return BallSheet(32, 15, 0.45, 0);
}

// Hollow rings with a white centre: read as a different family from the solid balls.
Bytes MakeThinBalls() {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    Cells(4, 4, 16, 16, [&](int i, double x, double y) {
        Rgba col = BulletColour(i);
        double cx = x + 8, cy = y + 8;
        Circle(cr, cx, cy, 6.8);
        SetColour(cr, Rim(col));
        cairo_fill(cr);
        Circle(cr, cx, cy, 6.1);
        FillRadial(cr, cx, cy, 6.1,
                   {{0, Palette::kWhite},
                    {0.4, Palette::kWhite},
                    {0.5, Rim(col)},
                    {0.62, col},
                    {0.8, col.mix(Palette::kWhite, 0.45)},
                    {1, col}});
    });
    return c.png();
}

Bytes MakeCrystals() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    Cells(4, 4, 64, 64, [&](int i, double x, double y) {
        Rgba col = BulletColour(i);
        double cx = x + 32, cy = y + 32;
        Ellipse(cr, cx, cy, 12, 22);
        FillRadial(cr, cx, cy, 22,
                   {{0, col.withAlpha(0.45)}, {0.5, col.withAlpha(0.2)}, {1, col.withAlpha(0)}});
        Outline(cr, cx, cy, 13, 32,
                {{0, -1}, {1, -0.5}, {1, 0.55}, {0, 1}, {-1, 0.55}, {-1, -0.5}});
        Facets(cr, cx, cy, 13, 32, col, 1.3);
    });
    return c.png();
}

Bytes MakeDiamonds() {
    Canvas c(64, 64);
    Cells(4, 4, 16, 16, [&](int i, double x, double y) {
        Outline(c.cr(), x + 8, y + 8, 10.5, 13, {{0, -1}, {1, -0.1}, {0, 1}, {-1, -0.1}});
        Facets(c.cr(), x + 8, y + 8, 10.5, 13, BulletColour(i), 0.9);
    });
    return c.png();
}

// Two cells a colour: a plain slug and one with a brighter head.
Bytes MakeSlugs() {
    Canvas c(64, 32);
    Cells(8, 4, 8, 8, [&](int i, double x, double y) {
        Rgba col = BulletColour(i / 2);
        if (i % 2) col = col.mix(Palette::kWhite, 0.25);
        ShadedGrain(c.cr(), x + 4, y + 4, 2.6, 3, col);
    });
    return c.png();
}

Bytes MakeRice() {
    Canvas c(64, 64);
    Cells(8, 3, 8, 16, [&](int i, double x, double y) {
        int colour = i / 4;
        if (colour == 4)
            colour = 5;
        else if (colour == 5)
            colour = 4;
        ShadedGrain(c.cr(), x + 4, y + 8, 3, 6.9, BulletColour(colour));
    });
    return c.png();
}

Bytes MakeKnife() {
    Canvas c(16, 32);
    Blade(c.cr(), 8, 2, 7, 17, Hex(0xDCE4F4), Hex(0x6A5AC8));
    return c.png();
}

Bytes MakeKnife2() {
    Canvas c(16, 32);
    Blade(c.cr(), 8, 2.5, 10, 17, Hex(0xF4E6EA), Hex(0xD03050));
    return c.png();
}

// Shown scaled over a pending bullet: a soft glow with a bright ring, fading at the cell edge.
Bytes MakeSpawnGlows() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    Cells(4, 4, 32, 32, [&](int i, double x, double y) {
        Rgba col = BulletColour(i);
        double cx = x + 16, cy = y + 16;
        Circle(cr, cx, cy, 14.8);
        FillRadial(cr, cx, cy, 14.8,
                   {{0, Palette::kWhite.withAlpha(0.95)},
                    {0.18, col.mix(Palette::kWhite, 0.6)},
                    {0.45, col.withAlpha(0.55)},
                    {0.62, col.mix(Palette::kWhite, 0.4).withAlpha(0.9)},
                    {0.74, col.withAlpha(0.5)},
                    {1, col.withAlpha(0)}});
    });
    return c.png();
}

} // namespace Assets
