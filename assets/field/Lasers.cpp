// The laser sheet: fourteen 32-px columns, each a body (rows 0-37) over an end cap (rows 38-127).
// The body is the same on every row, since the curved laser samples its bottom row; the cap's top
// row equals the body and its bottom row is the outer tip. Drawn additively.
#include <algorithm>
#include <cmath>

#include "assets/Generators.h"
#include "assets/field/FieldArt.h"

namespace Assets {
namespace {

using namespace FieldArt;

constexpr int kBodyRows = 38;
constexpr int kCapRows = 90;

// Palette colour of each laser kind.
constexpr int kKindColour[14] = {0, 2, 3, 5, 7, 9, 11, 1, 4, 6, 8, 10, 12, 15};

// The kind drawn in a 32-px column, or -1: kinds 0-6 in the odd columns, 7-13 in the even ones.
int KindOfColumn(int column) {
    if (column % 2) return column <= 13 ? (column - 1) / 2 : -1;
    return column <= 12 ? 7 + column / 2 : -1;
}

// Across the beam: d = 0 in the middle, 1 at the edge of the glow.
Rgba Profile(const Rgba& colour, double d) {
    if (d >= 1) return {0, 0, 0, 0};
    double core = std::exp(-d * d * 30);
    double body = std::exp(-d * d * 5);
    Rgba out = colour.mix(Palette::kWhite, core);
    out.a = Clamp01(0.18 * (1 - d) + 0.75 * body + 0.25 * core) * SmoothStep(1, 0.8, d);
    return out;
}

} // namespace

Bytes MakeLasers() {
    Canvas c(512, kBodyRows + kCapRows);
    c.shade([&](double px, double py) -> Rgba {
        int column = static_cast<int>(px) / 32;
        int k = KindOfColumn(column);
        if (k < 0) return {0, 0, 0, 0};
        Rgba col = BulletColour(kKindColour[k]);
        double u = std::fabs((px - column * 32) - 16) / 15; // the outer pixels stay clear
        double width = 1, fade = 1;
        if (py > kBodyRows) {
            // A rounded tip: the beam narrows like a half ellipse down to the bottom row.
            double t = (py - kBodyRows) / kCapRows;
            width = std::sqrt(std::max(0.0, 1 - t * t));
            if (width < 0.02) return {0, 0, 0, 0};
            fade = SmoothStep(1, 0.8, t);
        }
        Rgba out = Profile(col, u / width);
        out.a *= fade;
        return out;
    });
    return c.png();
}

} // namespace Assets
