// The play-field images as the game cuts them: every cell it draws holds a picture, cells drawn
// turned or scaled keep a clear 1-px margin, cells no one draws stay empty, the lasers and the
// explosion line up the way the drawing code places them, and the tiled scenery has no seams.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/ArchiveFormat.h"
#include "tests/assets/MemberImage.h"

namespace Assets {
namespace {

// A run of equal cells: `count` cells of w x h, `columns` a row, from (x, y).
struct Grid {
    int index;
    int x, y, w, h, columns, count;
    bool margin; // drawn turned or scaled: the outer pixel ring stays clear
    const char* what;
    int ink = 100; // least alpha somewhere in every cell
};

const Grid kDrawnCells[] = {
    {49, 0, 0, 32, 32, 4, 16, true, "colour balls"},
    {48, 0, 0, 8, 8, 4, 16, true, "small balls"},
    {52, 0, 0, 16, 16, 4, 16, true, "medium balls"},
    {50, 0, 0, 32, 32, 4, 16, true, "large balls"},
    {45, 0, 0, 16, 16, 4, 16, true, "thin balls"},
    {10, 0, 0, 64, 64, 4, 16, true, "crystals"},
    {22, 0, 0, 16, 16, 4, 16, true, "diamonds"},
    {51, 0, 0, 8, 8, 8, 32, true, "slugs"},
    {58, 0, 0, 8, 16, 8, 24, true, "rice"},
    {55, 0, 0, 32, 32, 4, 16, true, "spawn glows"},
    {29, 0, 0, 128, 128, 4, 8, true, "bomb orbs"},
    {23, 0, 0, 32, 32, 3, 6, true, "needles"},
    {6, 64, 0, 32, 32, 1, 1, true, "spinner"},
    {37, 0, 0, 64, 48, 1, 1, true, "upper wing"},
    {37, 0, 48, 64, 32, 1, 1, true, "lower wing"},
    {37, 0, 96, 32, 32, 1, 1, true, "winged eye"},
    {0, 16, 16, 64, 64, 1, 1, false, "boss 1 body"},
    {0, 16, 96, 16, 32, 2, 2, true, "boss 1 big eyes"},
    {0, 0, 96, 16, 16, 1, 1, true, "boss 1 big pupil"},
    {0, 48, 96, 8, 16, 1, 1, true, "boss 1 small eye"},
    {0, 48, 112, 8, 16, 1, 1, true, "boss 1 small eye 2"},
    {0, 56, 96, 8, 8, 1, 1, true, "boss 1 small pupil"},
    {1, 0, 0, 32, 64, 3, 3, false, "boss 2"},
    {9, 0, 0, 32, 64, 3, 3, false, "pumpkin"},
    {32, 128, 0, 128, 64, 1, 4, false, "final boss idle"},
    {32, 0, 0, 128, 64, 1, 1, false, "final boss moving left"},
    {32, 0, 128, 128, 64, 1, 1, false, "final boss moving right"},
    {47, 0, 0, 64, 64, 4, 4, true, "ship, moving right"},
    {47, 0, 64, 64, 64, 1, 3, true, "ship, moving left"},
    {47, 64, 64, 64, 64, 1, 1, true, "ship idle 1"},
    {47, 128, 128, 64, 64, 1, 1, true, "ship idle 2"},
    {47, 192, 192, 64, 64, 1, 1, true, "ship idle 3"},
    {40, 0, 0, 128, 128, 5, 30, true, "flame frames"},
    {53, 0, 0, 256, 256, 5, 30, true, "explosion frames", 2}, // the last ones fade out
    {59, 0, 0, 64, 64, 1, 1, true, "stage magic circle"},
    {59, 128, 64, 64, 64, 1, 1, true, "effect magic circle"},
    {112, 0, 0, 64, 64, 1, 1, false, "eye 2 white"},
    {112, 0, 64, 64, 64, 1, 1, true, "eye 2 pupil"},
};

TEST(FieldArt, DrawnCellsHoldAPictureInsideTheirMargin) {
    for (const Grid& g : kDrawnCells) {
        Image img = Load(g.index);
        for (int i = 0; i < g.count; ++i) {
            int x = g.x + (i % g.columns) * g.w, y = g.y + (i / g.columns) * g.h;
            std::string what = std::string(g.what) + " cell " + std::to_string(i);
            ASSERT_LE(x + g.w, img.w) << what;
            ASSERT_LE(y + g.h, img.h) << what;
            EXPECT_GT(img.ink(x, y, g.w, g.h), g.ink) << what;
            if (g.margin) {
                EXPECT_EQ(img.border(x, y, g.w, g.h), 0) << what << ": margin";
            }
        }
    }
}

// Whole images the game turns or scales: their outer pixel ring is clear.
TEST(FieldArt, TurnedWholeImagesKeepAClearEdge) {
    const int turned[] = {2, 5, 8, 12, 13, 15, 19, 24, 25, 30, 35, 39, 42, 66};
    for (int index : turned) {
        Image img = Load(index);
        EXPECT_GT(img.ink(0, 0, img.w, img.h), 100) << MemberNames()[index];
        EXPECT_EQ(img.border(0, 0, img.w, img.h), 0) << MemberNames()[index];
    }
}

TEST(FieldArt, CellsNoOneDrawsStayEmpty) {
    struct Empty {
        int index, x, y, w, h;
        const char* what;
    };
    const Empty empty[] = {
        {47, 128, 64, 128, 64, "ship row 1"},
        {47, 64, 128, 64, 64, "ship (64,128)"},
        {47, 192, 128, 64, 64, "ship (192,128)"},
        {47, 64, 192, 128, 64, "ship row 3"},
        {32, 0, 64, 128, 64, "final boss (0,64)"},
        {32, 0, 192, 128, 64, "final boss (0,192)"},
        {36, 448, 0, 64, 128, "laser columns past kind 13"},
    };
    for (const Empty& e : empty) {
        Image img = Load(e.index);
        ASSERT_LE(e.x + e.w, img.w) << e.what;
        EXPECT_EQ(img.ink(e.x, e.y, e.w, e.h), 0) << e.what;
    }
}

// Kinds 0-6 at x = 32 + 64k, kinds 7-13 at x = 64(k - 7): a body the same on every row, a cap
// whose top row continues the body and whose bottom row is the faint tip.
TEST(FieldArt, LaserColumnsJoinBodyToCap) {
    Image img = Load(36);
    for (int kind = 0; kind < 14; ++kind) {
        int x0 = kind < 7 ? 32 + 64 * kind : 64 * (kind - 7);
        std::string what = "laser kind " + std::to_string(kind);
        EXPECT_GT(img.ink(x0, 0, 32, 38), 200) << what;
        EXPECT_EQ(img.ink(x0, 0, 1, 128), 0) << what << ": left edge";
        int tip = img.ink(x0, 127, 32, 1);
        EXPECT_LT(tip, img.ink(x0, 38, 32, 1) / 2) << what << ": tip";
        for (int x = x0; x < x0 + 32; ++x) {
            for (int y = 1; y <= 38; ++y) {
                for (int ch = 0; ch < 4; ++ch) {
                    ASSERT_LE(std::abs(img.at(x, y)[ch] - img.at(x, 0)[ch]), 3)
                        << what << " at (" << x << ", " << y << ") channel " << ch;
                }
            }
        }
    }
}

// The explosion frame is drawn 64 px above the enemy: its light is centred on frame pixel
// (128, 192) and never reaches the frame's bottom rows.
TEST(FieldArt, ExplosionCentresOnTheEnemy) {
    Image img = Load(53);
    for (int n : {0, 4, 10}) {
        int fx = (n % 5) * 256, fy = (n / 5) * 256;
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                double a = img.alpha(fx + x, fy + y);
                sum += a;
                sx += a * x;
                sy += a * y;
            }
        }
        ASSERT_GT(sum, 0) << "frame " << n;
        EXPECT_NEAR(sx / sum, 128, 6) << "frame " << n;
        EXPECT_NEAR(sy / sum, 192, 10) << "frame " << n;
        EXPECT_EQ(img.ink(fx, fy + 192 + 63, 256, 1), 0) << "frame " << n;
    }
}

// The slow-mode aura is drawn with source colour one: its colour is stored already multiplied.
TEST(FieldArt, SlowAuraIsPremultiplied) {
    Image img = Load(5);
    int coloured = 0;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            const std::uint8_t* p = img.at(x, y);
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_LE(p[ch], p[3]) << "(" << x << ", " << y << ")";
            coloured += p[3] > 0;
        }
    }
    EXPECT_GT(coloured, 1000);
}

// The winged eye looks the way its cell's bottom faces: the dark of the pupil sits low.
TEST(FieldArt, WingedEyeLooksDown) {
    Image img = Load(37);
    double sum = 0, sy = 0;
    for (int y = 96; y < 128; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (std::hypot(x + 0.5 - 16, y + 0.5 - 112) > 11) continue; // inside the rim
            const std::uint8_t* p = img.at(x, y);
            double dark = p[3] > 200 ? 255 - std::max({p[0], p[1], p[2]}) : 0;
            if (dark < 150) continue;
            sum += dark;
            sy += dark * (y + 0.5 - 96);
        }
    }
    ASSERT_GT(sum, 0);
    EXPECT_GT(sy / sum, 20);
}

// Tiled textures: the last column runs on into the first, and the last row into the first, as
// smoothly as neighbouring columns and rows inside the texture do.
TEST(FieldArt, TiledTexturesHaveNoSeams) {
    for (int index : {38, 46, 63, 113}) {
        Image img = Load(index);
        auto columnStep = [&](int a, int b) {
            double d = 0;
            for (int y = 0; y < img.h; ++y) {
                for (int ch = 0; ch < 4; ++ch)
                    d += std::abs(img.at(a, y)[ch] - img.at(b, y)[ch]);
            }
            return d / img.h;
        };
        auto rowStep = [&](int a, int b) {
            double d = 0;
            for (int x = 0; x < img.w; ++x) {
                for (int ch = 0; ch < 4; ++ch)
                    d += std::abs(img.at(x, a)[ch] - img.at(x, b)[ch]);
            }
            return d / img.w;
        };
        double columns = 0, rows = 0;
        for (int k = 1; k < img.w; ++k)
            columns += columnStep(k - 1, k) / (img.w - 1);
        for (int k = 1; k < img.h; ++k)
            rows += rowStep(k - 1, k) / (img.h - 1);
        EXPECT_LE(columnStep(img.w - 1, 0), 3 * columns + 2) << MemberNames()[index] << ": columns";
        EXPECT_LE(rowStep(img.h - 1, 0), 3 * rows + 2) << MemberNames()[index] << ": rows";
        // A texture of one repeated colour would pass trivially.
        EXPECT_GT(columns + rows, 0.5) << MemberNames()[index];
    }
}

} // namespace
} // namespace Assets
