// Menus that mark the entry under the cursor by a second copy of the word: the marked copy is
// plainly brighter and of another colour than the unmarked one, not the same word with a glow.
// Grey is 0.299 R + 0.587 G + 0.114 B of the word laid over black, averaged over its inked pixels
// (alpha >= 0.5); colour is the mean of R, G and B over the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/assets/MemberImage.h"

namespace Assets {
namespace {

struct Ink {
    double grey = 0, r = 0, g = 0, b = 0;
};

Ink InkOf(const Image& img, int x0, int y0, int w, int h) {
    Ink ink;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[3] < 128) continue;
            double a = p[3] / 255.0;
            ink.r += p[0] * a;
            ink.g += p[1] * a;
            ink.b += p[2] * a;
            ++n;
        }
    }
    if (n == 0) return ink;
    ink.r /= n;
    ink.g /= n;
    ink.b /= n;
    ink.grey = 0.299 * ink.r + 0.587 * ink.g + 0.114 * ink.b;
    return ink;
}

// One word: its unmarked rectangle and the offset of its marked copy.
struct Entry {
    const char* what;
    int index, x, y, w, h, dx, dy;
};

const Entry kEntries[] = {
    {"title start", 56, 10, 2, 120, 32, 0, 512},
    {"title config", 56, 10, 162, 120, 32, 0, 512},
    {"pause resume", 56, 130, 50, 310, 68, 0, 512},
    {"pause retry", 56, 130, 118, 310, 68, 0, 512},
    {"pause back to title", 56, 130, 186, 310, 68, 0, 512},
    {"level normal", 56, 455, 80, 190, 45, 0, 512},
    {"ship name", 56, 42, 260, 160, 37, 0, 512},
    {"ship description", 56, 235, 260, 430, 47, 0, 512},
    {"game over continue", 57, 30, 440, 340, 40, 0, -130},
    {"replay yes", 57, 33, 125, 115, 45, 0, 49},
    {"config music", 11, 8, 14, 85, 34, 251, 0},
    {"config shot", 11, 60, 208, 90, 32, 251, 0},
    {"music track", 4, 10, 10, 128, 21, 160, 0},
    {"name entry letter", 54, 5, 11, 26, 32, 374, 0},
    {"name entry end", 54, 265, 242, 78, 40, 374, 0},
};

TEST(MenuCursor, TheMarkedEntryIsBrighterAndOfAnotherColour) {
    for (const Entry& e : kEntries) {
        Image img = Load(e.index);
        ASSERT_LE(e.x + e.dx + e.w, img.w) << e.what;
        Ink plain = InkOf(img, e.x, e.y, e.w, e.h);
        Ink marked = InkOf(img, e.x + e.dx, e.y + e.dy, e.w, e.h);
        double colour = std::hypot(marked.r - plain.r, marked.g - plain.g, marked.b - plain.b);
        std::printf("%-20s grey %5.1f -> %5.1f, colour apart %5.1f\n", e.what, plain.grey,
                    marked.grey, colour);
        EXPECT_GE(marked.grey - plain.grey, 60) << e.what << ": brightness";
        EXPECT_GE(colour, 75) << e.what << ": colour";
    }
}

} // namespace
} // namespace Assets
