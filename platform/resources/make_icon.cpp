// Draws the window icon: a ship over a night sky in a rounded square, written as a 32x32 PNG.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 32;
// Four per axis make 16 samples a pixel, so coverage comes in steps of 1/16.
constexpr int kSamples = 4; // per axis, for smooth edges

struct Rgba {
    float r, g, b, a;
};

struct Point {
    float x, y;
};

// Even-odd rule: the ship's outline is concave.
bool inside(const std::vector<Point>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // The first test picks edges that cross height y, which also keeps the division from
        // meeting b.y == a.y. Its one-sided comparison counts a corner shared by two edges
        // consistently. Each crossing to the right of the point flips the result.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool inRoundedSquare(float x, float y) {
    const float r = 6.0f, lo = 1.0f, hi = kSize - 1.0f;
    // Clamps to the square of corner-circle centres, 7 to 25 on each axis. (2, 2) clamps to (7,
    // 7), about 7.07 away and so outside; (1, 16) is exactly 6 away and inside.
    float cx = std::clamp(x, lo + r, hi - r), cy = std::clamp(y, lo + r, hi - r);
    return x >= lo && x <= hi && y >= lo && y <= hi && std::hypot(x - cx, y - cy) <= r;
}

Rgba over(Rgba dst, Rgba src) {
    float a = src.a + dst.a * (1 - src.a);
    // Nothing visible in either layer: returning early avoids dividing by zero in mix.
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// Later layers cover earlier ones: sky, stars, flame, ship, cockpit. Swapping flame and ship would
// paint the flame over the hull.
Rgba sample(float x, float y) {
    static const std::vector<Point> ship = {{16, 3.5f}, {25.5f, 26}, {16, 21}, {6.5f, 26}};
    static const std::vector<Point> flame = {{13, 22}, {19, 22}, {16, 30}};
    static const Point stars[] = {{6, 7}, {25, 6}, {9, 15}, {27, 17}, {5, 23}};
    Rgba c{0, 0, 0, 0};
    if (!inRoundedSquare(x, y)) return c;
    float t = y / kSize;
    c = {0.07f + 0.10f * t, 0.10f + 0.16f * t, 0.24f + 0.26f * t, 1};
    for (const Point& s : stars)
        if (std::hypot(x - s.x, y - s.y) < 0.8f) c = {0.85f, 0.88f, 1.0f, 1};
    // Green falls from 0.85 at y = 22 to 0.55 at y = 30, so the flame turns from yellow to orange.
    if (inside(flame, x, y)) c = over(c, {1.0f, 0.55f + 0.3f * (30 - y) / 8, 0.15f, 0.95f});
    if (inside(ship, x, y)) c = {0.92f - 0.25f * t, 0.94f - 0.2f * t, 0.98f - 0.1f * t, 1};
    float ex = (x - 16) / 2.2f, ey = (y - 13.5f) / 3.5f;
    if (ex * ex + ey * ey < 1) c = {0.25f, 0.80f, 0.95f, 1};
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <out.png>\n");
        return 2;
    }
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgba s = sample(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
                    // Colours are weighted by alpha, so the black of transparent samples outside
                    // the rounded square does not darken its edge.
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            unsigned char* out = &pixels[(py * kSize + px) * 4];
            auto byte = [](float v) {
                return (unsigned char)std::lround(std::clamp(v, 0.f, 1.f) * 255);
            };
            // Undoes the weighting. With 8 of 16 samples opaque, a is 8: the colour is the mean of
            // those eight and the alpha byte is 128.
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / (kSamples * kSamples));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    // A stride of 0 tells libpng that the rows are tightly packed.
    if (!png_image_write_to_file(&image, argv[1], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icon: %s\n", image.message);
        return 1;
    }
    return 0;
}
