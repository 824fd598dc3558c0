// What the drawing contexts and images put on the screen: blend modes, exact sprites, border
// addressing, depth ties and the camera, read back from the device.
#include "GraphicsTestSupport.h"

#include <cmath>

#include "framework/game/image/ColorImage.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;
using namespace GraphicsTesting;

int channel(uint32_t c, int shift) {
    return int(c >> shift & 0xFF);
}

void expectNear(uint32_t got, uint32_t want, const std::string& what) {
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(channel(got, shift), channel(want, shift), 2)
            << what << ": " << std::hex << got << " want " << want;
}

// A texture whose texels all differ, so that any shift or blur shows.
std::vector<uint32_t> distinctTexels(uint32_t w, uint32_t h) {
    std::vector<uint32_t> p(size_t(w) * h);
    for (uint32_t i = 0; i < p.size(); ++i)
        p[i] = 0xFF000000 | (i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i * 13 % 256);
    return p;
}

struct BlendCase {
    int mode;
    uint32_t want; // over 0x204080 with 0x80F0A010 (alpha 0.5)
};

// Source 0xF0A010 at alpha 128/255; destination 0x204080.
TEST(GraphicsPixels, EachBlendMode) {
    const float a = 128.0f / 255.0f;
    auto mix = [](float s, float d) { return uint32_t(std::lround(std::fmin(s + d, 255.0f))); };
    auto rgb = [&](auto f) { return f(0xF0, 0x20) << 16 | f(0xA0, 0x40) << 8 | f(0x10, 0x80); };
    const BlendCase cases[] = {
        {kBlendAlpha, rgb([&](float s, float d) { return mix(s * a, d * (1 - a)); })},
        {kBlendAdditive, rgb([&](float s, float d) { return mix(s * a, d); })},
        {kBlendPremultiplied, rgb([&](float s, float d) { return mix(s, d * (1 - a)); })},
        {kBlendMultiply, rgb([&](float s, float d) { return mix(0, d * s / 255.0f); })},
    };
    FillImage fill(16, 16, 0x80F0A010);
    for (const BlendCase& c : cases) {
        DrawFrame(
            [&](Graphics2D* g) {
                g->blend = c.mode;
                fill.Draw(g->accepter.get(), 100, 100, false);
                g->blend = kBlendAlpha;
            },
            0xFF204080);
        expectNear(Pixel(108, 108), c.want, "blend mode " + std::to_string(c.mode));
        EXPECT_EQ(Pixel(99, 108), 0x204080u) << "outside, mode " << c.mode;
    }
}

// Modes outside 1..4 keep whatever the previous batch set.
TEST(GraphicsPixels, UnknownBlendModesKeepThePreviousStates) {
    FillImage fill(16, 16, 0x80808080);
    DrawFrame(
        [&](Graphics2D* g) {
            g->blend = kBlendAdditive;
            fill.Draw(g->accepter.get(), 0, 0, false);
            g->blend = 5;
            fill.Draw(g->accepter.get(), 100, 0, false);
            g->blend = kBlendAlpha;
        },
        0xFF404040);
    EXPECT_EQ(Pixel(8, 8), Pixel(108, 8));
    expectNear(Pixel(108, 8), 0x808080, "additive carried over");
}

class ImagePixels : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ImagePixels, ContextColourAndColourImagesTint) {
    FillImage white(16, 16, 0xFFFFFFFF);
    auto picture = MakePtr<FileImage>(
        folder.Png("grey.png", std::vector<uint32_t>(256, 0xFF808080), 16, 16).c_str());
    ColorImage red(picture, 0xFFFF0000);
    ColorImage overFill(MakePtr<FillImage>(16, 16, 0xFF808080), 0xFFFF0000);
    DrawFrame([&](Graphics2D* g) {
        g->SetColor(0, 255, 300);
        white.Draw(g->accepter.get(), 0, 0, false);
        g->SetColor(255, 255, 255);
        g->SetAlpha(128);
        white.Draw(g->accepter.get(), 20, 0, false);
        g->SetAlpha(255);
        red.Draw(g->accepter.get(), 40, 0, false);
        overFill.Draw(g->accepter.get(), 60, 0, false);
    });
    EXPECT_EQ(Pixel(8, 8), 0x00FFFFu);
    expectNear(Pixel(28, 8), 0x808080, "half alpha");
    expectNear(Pixel(48, 8), 0x800000, "grey texture tinted red");
    // Tints do not nest: the fill's own colour wins.
    EXPECT_EQ(Pixel(68, 8), 0x808080u);
}

// Linear filtering, yet every texel lands on exactly one pixel; mirrored too; and a cell drawn
// twice side by side tiles without a seam.
TEST_F(ImagePixels, UnscaledSpritesLandTexelForTexel) {
    std::vector<uint32_t> texels = distinctTexels(24, 10);
    FileImage sheet(folder.Png("sheet.png", texels, 24, 10).c_str());
    ASSERT_EQ(sheet.GetWidth(), 24u);
    auto sheetHandle = MakePtr<FileImage>(folder.Png("sheet.png", texels, 24, 10).c_str());
    DivImage cell(sheetHandle, 8, 2, 8, 6);
    DrawFrame([&](Graphics2D* g) {
        sheet.Draw(g->accepter.get(), 100, 50, false);
        sheet.Draw(g->accepter.get(), 200, 50, true);
        cell.Draw(g->accepter.get(), 300, 50, false);
        cell.Draw(g->accepter.get(), 308, 50, false);
    });
    std::vector<uint32_t> plain = Read(100, 50, 24, 10), mirrored = Read(200, 50, 24, 10);
    std::vector<uint32_t> tiles = Read(300, 50, 16, 6);
    int wrong = 0;
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 24; ++x) {
            uint32_t want = texels[y * 24 + x] & 0xFFFFFF;
            wrong += (plain[y * 24 + x] & 0xFFFFFF) != want;
            wrong += (mirrored[y * 24 + 23 - x] & 0xFFFFFF) != want;
            if (y >= 2 && y < 8 && x >= 8 && x < 16)
                for (uint32_t copy = 0; copy < 2; ++copy)
                    wrong += (tiles[(y - 2) * 16 + copy * 8 + x - 8] & 0xFFFFFF) != want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Pixel(99, 55), 0u);
    EXPECT_EQ(Pixel(124, 55), 0u);
}

// A composite member that is a cell at the sheet's right edge: the quad's remapped coordinates
// run past the sheet there, and border addressing leaves those pixels transparent.
TEST_F(ImagePixels, BorderAddressingIsTransparentOutsideTheSheet) {
    std::vector<uint32_t> texels(16 * 8, 0xFF00FF00);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 8; x < 16; ++x)
            texels[y * 16 + x] = 0xFFFF0000;
    auto sheet = MakePtr<FileImage>(folder.Png("cells.png", texels, 16, 8).c_str());
    auto rightCell = MakePtr<DivImage>(sheet, 8, 0, 8, 8);
    Array<PluralImageInfo> members = MakeArray<PluralImageInfo>(1);
    members[0] = {rightCell, 8, 0};
    PluralImage composite(members, 24, 8);
    DrawFrame(
        [&](Graphics2D* g) { composite.DrawStretched(g->accepter.get(), 100, 100, 124, 108); },
        0xFF0000FF);
    EXPECT_EQ(Pixel(104, 104), 0x00FF00u); // left of the member: the neighbouring cell
    EXPECT_EQ(Pixel(112, 104), 0xFF0000u); // the member itself
    EXPECT_EQ(Pixel(120, 104), 0x0000FFu); // past the sheet: transparent
    EXPECT_EQ(Pixel(123, 107), 0x0000FFu);
}

std::vector<Vertex3D> square(float x1, float y1, float x2, float y2, float z) {
    return {{x1, y2, z, 0xFFFFFFFF, 0, 0},
            {x2, y2, z, 0xFFFFFFFF, 1, 0},
            {x1, y1, z, 0xFFFFFFFF, 0, 1},
            {x2, y1, z, 0xFFFFFFFF, 1, 1}};
}

// Equal depth passes: the second of two coplanar quads shows where they overlap, and the first
// everywhere else.
TEST(GraphicsPixels, CoplanarQuadsAreBothVisible) {
    FillImage red(1, 1, 0xFFFF0000), green(1, 1, 0xFF00FF00);
    DrawFrame3D([&](Graphics3D* g) {
        std::vector<Vertex3D> a = square(-2, -1, 1, 1, 5), b = square(-1, -1, 2, 1, 5);
        red.DrawVertices3D(g->accepter.get(), a.data(), D3DPT_TRIANGLESTRIP, 2);
        g->accepter->Flush();
        green.DrawVertices3D(g->accepter.get(), b.data(), D3DPT_TRIANGLESTRIP, 2);
    });
    EXPECT_EQ(Pixel(330, 300), 0xFF0000u);
    EXPECT_EQ(Pixel(400, 300), 0x00FF00u);
    EXPECT_EQ(Pixel(470, 300), 0x00FF00u);
}

// The camera's look-at and perspective: a 2 x 2 quad at the origin, seen from (0, 0, -10) with
// a vertical field of view of pi/4 on the 800 x 600 viewport.
TEST(GraphicsPixels, TheCameraDrawsWhereItsMatricesPutTheQuad) {
    FillImage white(1, 1, 0xFFFFFFFF);
    DrawFrame3D([&](Graphics3D* g) {
        std::vector<Vertex3D> q = square(-1, -1, 1, 1, 0);
        white.DrawVertices3D(g->accepter.get(), q.data(), D3DPT_TRIANGLESTRIP, 2);
    });
    float ys = 1.0f / std::tan(0.785398f / 2.0f), xs = ys / (800.0f / 600.0f);
    // Edges on the screen (D3D's pixel centres are at whole coordinates).
    float left = (1.0f - xs / 10.0f) * 400.0f, right = (1.0f + xs / 10.0f) * 400.0f;
    float top = (1.0f - ys / 10.0f) * 300.0f, bottom = (1.0f + ys / 10.0f) * 300.0f;
    int l = int(std::ceil(left)), r = int(std::ceil(right)), t = int(std::ceil(top)),
        b = int(std::ceil(bottom));
    EXPECT_EQ(Pixel(l, 300), 0xFFFFFFu);
    EXPECT_EQ(Pixel(l - 1, 300), 0u);
    EXPECT_EQ(Pixel(r - 1, 300), 0xFFFFFFu);
    EXPECT_EQ(Pixel(r, 300), 0u);
    EXPECT_EQ(Pixel(400, t), 0xFFFFFFu);
    EXPECT_EQ(Pixel(400, t - 1), 0u);
    EXPECT_EQ(Pixel(400, b - 1), 0xFFFFFFu);
    EXPECT_EQ(Pixel(400, b), 0u);

    // Moved and turned: looking at (1, 0, 0) from (1, 0, -5), the quad fills twice the height
    // and sits left of the centre.
    DrawFrame3D([&](Graphics3D* g) {
        g->SetCameraPosition(1, 0, -5);
        g->SetCameraTarget(1, 0, 0);
        std::vector<Vertex3D> q = square(-1, -1, 1, 1, 0);
        white.DrawVertices3D(g->accepter.get(), q.data(), D3DPT_TRIANGLESTRIP, 2);
    });
    float top2 = (1.0f - ys / 5.0f) * 300.0f, right2 = (1.0f + 0.0f) * 400.0f;
    EXPECT_EQ(Pixel(300, int(std::ceil(top2))), 0xFFFFFFu);
    EXPECT_EQ(Pixel(300, int(std::ceil(top2)) - 1), 0u);
    EXPECT_EQ(Pixel(int(right2) - 1, 300), 0xFFFFFFu);
    EXPECT_EQ(Pixel(int(right2) + 1, 300), 0u);
}

} // namespace
