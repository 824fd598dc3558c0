// The shared drawing operations, cells, composites, stretched and animated images, seen as the
// vertices they hand on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/game/FrameTestSupport.h"
#include "framework/game/graphics/RecordingImage.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/AnimationImage.h"
#include "framework/game/image/Color.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "framework/game/image/PluralImage.h"

namespace {

using namespace Vesk;
using namespace Vesk::Game;

using GraphicsTesting::RecordingImage;

// Runs the image operations against recording images, which keep the vertices they receive, and
// compares these with corners worked out by hand. A table covers the operations every image
// shares; the later tests check how cells, composites, stretched and animated images pass a draw
// on to the pictures inside them. Most draws pass a null sink, since the recorder needs none.
// Corners are listed in strip order: top left, top right, bottom left, bottom right. Expected
// positions are mostly half a pixel less than the requested ones, because Direct3D 9 has pixel
// centres at whole coordinates; the operations that take four explicit corners pass them on
// unchanged.
struct Quad {
    float x[4], y[4], u[4], v[4];
};

void expectQuad(const RecordingImage& image, const Quad& want, const char* name) {
    // Demands exactly one recorded draw, so an image can be checked this way only once. A failed
    // ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(image.calls.size(), 1u) << name;
    const auto& call = image.calls[0];
    EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP) << name;
    EXPECT_EQ(call.count, 2u) << name;
    // Positions are in pixels and allow for rounding in the rotations; texture coordinates are
    // fractions of the picture, so their tolerance is tighter.
    for (int i = 0; i < 4; ++i) {
        const Vertex2D& v = call.vertices[i];
        EXPECT_NEAR(v.x, want.x[i], 1e-4) << name << " corner " << i;
        EXPECT_NEAR(v.y, want.y[i], 1e-4) << name << " corner " << i;
        EXPECT_NEAR(v.u, want.u[i], 1e-6) << name << " corner " << i;
        EXPECT_NEAR(v.v, want.v[i], 1e-6) << name << " corner " << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        // White means that no tint was applied, which holds for a null sink and for a fresh
        // context alike.
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
    }
}

struct OperationCase {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture anything. In the two
    // transformed cases the last two numbers are scale times cosine and scale times sine: (2, 0)
    // doubles the size without turning, (0, 2) doubles it with a quarter turn.
    void (*draw)(Image&);
    // Clipping example: a part from x = -8, 16 wide, has only columns 0 to 8 inside the picture,
    // so u runs from 0 to 8 / 32 = 0.25 and the quad shrinks to 8 pixels. When stretched, a
    // clipped part still fills its whole destination. Turning example: a quarter turn takes (x, y)
    // to (-y, x), so the top left corner (-16, -8) goes to (8, -16), and the half pixel makes it
    // (7.5, -16.5).
    Quad want;
};

// A 32 x 16 image throughout.
const OperationCase kOperationCases[] = {
    {"draw",
     [](Image& i) { i.Draw(nullptr, 10, 20, false); },
     {{9.5f, 41.5f, 9.5f, 41.5f}, {19.5f, 19.5f, 35.5f, 35.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"draw mirrored",
     [](Image& i) { i.Draw(nullptr, 10, 20, true); },
     {{9.5f, 41.5f, 9.5f, 41.5f}, {19.5f, 19.5f, 35.5f, 35.5f}, {1, 0, 1, 0}, {0, 0, 1, 1}}},
    {"part clipped on the left keeps its position",
     [](Image& i) { i.DrawPart(nullptr, -8, 0, 16, 16, 0, 0, false); },
     {{-0.5f, 7.5f, -0.5f, 7.5f},
      {-0.5f, -0.5f, 15.5f, 15.5f},
      {0, 0.25f, 0, 0.25f},
      {0, 0, 1, 1}}},
    {"part clipped at the bottom",
     [](Image& i) { i.DrawPart(nullptr, 0, 8, 32, 20, 0, 0, false); },
     {{-0.5f, 31.5f, -0.5f, 31.5f}, {-0.5f, -0.5f, 7.5f, 7.5f}, {0, 1, 0, 1}, {0.5f, 0.5f, 1, 1}}},
    {"part mirrored",
     [](Image& i) { i.DrawPart(nullptr, 8, 0, 8, 16, 0, 0, true); },
     {{-0.5f, 7.5f, -0.5f, 7.5f},
      {-0.5f, -0.5f, 15.5f, 15.5f},
      {0.5f, 0.25f, 0.5f, 0.25f},
      {0, 0, 1, 1}}},
    {"stretched",
     [](Image& i) { i.DrawStretched(nullptr, 0, 0, 64, 8); },
     {{-0.5f, 63.5f, -0.5f, 63.5f}, {-0.5f, -0.5f, 7.5f, 7.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"part stretched",
     [](Image& i) { i.DrawPartStretched(nullptr, 16, 0, 16, 8, 10, 20, 74, 28); },
     {{9.5f, 73.5f, 9.5f, 73.5f},
      {19.5f, 19.5f, 27.5f, 27.5f},
      {0.5f, 1, 0.5f, 1},
      {0, 0, 0.5f, 0.5f}}},
    {"part stretched and clipped keeps its destination",
     [](Image& i) { i.DrawPartStretched(nullptr, 24, 8, 16, 16, 0, 0, 64, 8); },
     {{-0.5f, 63.5f, -0.5f, 63.5f},
      {-0.5f, -0.5f, 7.5f, 7.5f},
      {0.75f, 1, 0.75f, 1},
      {0.5f, 0.5f, 1, 1}}},
    {"quad corners exactly",
     [](Image& i) { i.DrawQuad(nullptr, 1, 2, 3, 4, 5, 6, 7, 8); },
     {{1, 3, 5, 7}, {2, 4, 6, 8}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"part quad",
     [](Image& i) { i.DrawPartQuad(nullptr, 16, 0, 16, 8, 1, 2, 3, 4, 5, 6, 7, 8); },
     {{1, 3, 5, 7}, {2, 4, 6, 8}, {0.5f, 1, 0.5f, 1}, {0, 0, 0.5f, 0.5f}}},
    {"rotated by nothing equals draw at the corner",
     [](Image& i) { i.DrawRotated(nullptr, 26, 28, 0, 1, false); },
     {{9.5f, 41.5f, 9.5f, 41.5f}, {19.5f, 19.5f, 35.5f, 35.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"rotated a quarter turn clockwise",
     [](Image& i) { i.DrawRotated(nullptr, 0, 0, 3.14159265f / 2, 1, false); },
     {{7.5f, 7.5f, -8.5f, -8.5f}, {-16.5f, 15.5f, -16.5f, 15.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"transformed at double size",
     [](Image& i) { i.DrawTransformed(nullptr, 0, 0, 2, 0, false); },
     {{-32.5f, 31.5f, -32.5f, 31.5f}, {-16.5f, -16.5f, 15.5f, 15.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}}},
    {"part transformed uses the part's half sizes",
     [](Image& i) { i.DrawPartRotated(nullptr, 0, 0, 8, 4, 10, 10, 0, 1, false); },
     {{5.5f, 13.5f, 5.5f, 13.5f},
      {7.5f, 7.5f, 11.5f, 11.5f},
      {0, 0.25f, 0, 0.25f},
      {0, 0, 0.25f, 0.25f}}},
    {"part transformed: a quarter turn at double size",
     [](Image& i) { i.DrawPartTransformed(nullptr, 0, 0, 8, 4, 10, 10, 0, 2, false); },
     {{13.5f, 13.5f, 5.5f, 5.5f},
      {1.5f, 17.5f, 1.5f, 17.5f},
      {0, 0.25f, 0, 0.25f},
      {0, 0, 0.25f, 0.25f}}},
};

TEST(ImageOperations, BuildOneQuadEach) {
    for (const OperationCase& c : kOperationCases) {
        // A new image for each case, because expectQuad counts the draws since construction.
        RecordingImage image(32, 16);
        c.draw(image);
        expectQuad(image, c.want, c.name);
    }
}

// Odd sizes: the corner is the centre less the whole halves (16 and 8), not 16.5 and 8.5.
TEST(ImageOperations, DrawCenteredTakesWholeHalfSizes) {
    Graphics2D* g = Graphics::GetInstance()->CreateGraphics2D();
    auto image = MakePtr<RecordingImage>(33, 17);
    // The corner is 50 - 16 = 34 and 60 - 8 = 52, and the half pixel gives 33.5 and 51.5. The full
    // odd size is then added: 33.5 + 33 = 66.5.
    g->DrawCentered(image, 50, 60);
    expectQuad(
        *image,
        {{33.5f, 66.5f, 33.5f, 66.5f}, {51.5f, 51.5f, 68.5f, 68.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}},
        "centred");
    g->DrawCentered(Ptr<Image>(), 50, 60);
    // The recording image puts nothing into the accepter, so the count would rise only if the
    // empty handle had drawn.
    EXPECT_EQ(g->accepter->vertexCount, 0u) << "an empty handle draws nothing";
    // The context belongs to the caller and has to be deleted here.
    delete g;
}

TEST(ImageOperations, PartsClippedAwayDrawNothing) {
    RecordingImage image(32, 16);
    // Starts beyond the 32 x 16 picture on both axes.
    image.DrawPart(nullptr, 40, 20, 8, 8, 0, 0, false);
    // Ends at -20 + 10 = -10, before the picture on both axes.
    image.DrawPart(nullptr, -20, -20, 10, 10, 0, 0, false);
    EXPECT_TRUE(image.calls.empty());
    // One side still has pixels: drawn although the other has none.
    image.DrawPart(nullptr, 40, 0, 8, 8, 0, 0, false);
    // Only a part that is empty on both axes is dropped. Here x = 40 is past the right edge, but
    // rows 0 to 8 remain.
    EXPECT_EQ(image.calls.size(), 1u);
}

TEST(ImageOperations, ColourClampsEachValue) {
    // 300 becomes 255 and -5 becomes 0. The arguments come as red, green, blue, alpha, while the
    // packed value has alpha in its top byte.
    EXPECT_EQ(D3DCOLOR(Color(300, -5, 128, 255)), 0xFFFF0080u);
    EXPECT_EQ(D3DCOLOR(Color(1, 2, 3, 4)), 0x04010203u);
}

TEST(DivImage, MapsOntoItsCell) {
    auto sheet = MakePtr<RecordingImage>(64, 32);
    DivImage cell(sheet, 32, 0, 16, 16);
    // The size is the cell's own, not the sheet's.
    EXPECT_EQ(cell.GetWidth(), 16u);
    cell.Draw(nullptr, 0, 0, false);
    // The draw arrives at the sheet with its coordinates scaled into the cell: u runs from 32 / 64
    // to 48 / 64, v from 0 to 16 / 32.
    expectQuad(*sheet,
               {{-0.5f, 15.5f, -0.5f, 15.5f},
                {-0.5f, -0.5f, 15.5f, 15.5f},
                {0.5f, 0.75f, 0.5f, 0.75f},
                {0, 0, 0.5f, 0.5f}},
               "cell (32, 0, 16, 16) of 64 x 32");
}

TEST(PluralImage, MirroredDrawSwapsMembersAndMirrorsEach) {
    auto a = MakePtr<RecordingImage>(10, 10), b = MakePtr<RecordingImage>(10, 10);
    Array<PluralImageInfo> members = MakeArray<PluralImageInfo>(2);
    members[0] = {a, 0, 0};
    members[1] = {b, 10, 0};
    PluralImage composite(members, 20, 10);
    members[1].x = 99; // the composite keeps its own copy
    composite.Draw(nullptr, 0, 0, true);
    ASSERT_EQ(a->calls.size(), 1u);
    ASSERT_EQ(b->calls.size(), 1u);
    // Mirroring puts a member at composite width - x - member width: b goes to 20 - 10 - 10 = 0
    // and a to 20 - 0 - 10 = 10, each less the half pixel.
    EXPECT_FLOAT_EQ(b->calls[0].vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(a->calls[0].vertices[0].x, 9.5f);
    // Starting at u = 1 shows that the member's own picture is flipped as well as moved.
    EXPECT_FLOAT_EQ(a->calls[0].vertices[0].u, 1.0f);
}

// Stretched drawing goes through the remapping: each member gets the whole quad with its own
// picture at its offset (coordinates outside 0..1 elsewhere).
TEST(PluralImage, OtherOperationsRemapTheQuadToEachMember) {
    auto a = MakePtr<RecordingImage>(10, 10), b = MakePtr<RecordingImage>(10, 5);
    Array<PluralImageInfo> members = MakeArray<PluralImageInfo>(2);
    members[0] = {a, 0, 0};
    members[1] = {b, 10, 5};
    PluralImage composite(members, 20, 10);
    composite.DrawStretched(nullptr, 0, 0, 40, 20);
    ASSERT_EQ(a->calls.size(), 1u);
    ASSERT_EQ(b->calls.size(), 1u);
    const auto& av = a->calls[0].vertices;
    // A member's u is (composite u * 20 - member x) / member width, so a's right edge is (20 - 0)
    // / 10 = 2. The 40 x 20 destination plays no part in it.
    EXPECT_FLOAT_EQ(av[3].u, 2.0f);
    EXPECT_FLOAT_EQ(av[3].v, 1.0f);
    const auto& bv = b->calls[0].vertices;
    // b lies at (10, 5) and is 10 x 5, so the composite's top left corner is (0 - 10) / 10 = -1
    // across and (0 - 5) / 5 = -1 down.
    EXPECT_FLOAT_EQ(bv[0].u, -1.0f);
    EXPECT_FLOAT_EQ(bv[0].v, -1.0f);
    EXPECT_FLOAT_EQ(bv[3].u, 1.0f);
    EXPECT_FLOAT_EQ(bv[3].v, 1.0f);
}

TEST(ExtendImage, StretchesTheWholePictureToItsSize) {
    auto inner = MakePtr<RecordingImage>(16, 16);
    ExtendImage wide(inner, 64, 8);
    wide.Draw(nullptr, 0, 0, false);
    // The inner image gets a 64 x 8 quad with u and v still running from 0 to 1, so its picture is
    // scaled rather than repeated or cut.
    expectQuad(
        *inner,
        {{-0.5f, 63.5f, -0.5f, 63.5f}, {-0.5f, -0.5f, 7.5f, 7.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}},
        "16 x 16 as 64 x 8");
}

TEST(AnimationImage, ShowsEachFrameForItsDuration) {
    auto a = MakePtr<RecordingImage>(8, 4), b = MakePtr<RecordingImage>(2, 2);
    Array<AnimationImageInfo> frames = MakeArray<AnimationImageInfo>(2);
    frames[0] = {a, 3};
    frames[1] = {b, 2};
    auto animation = MakePtr<AnimationImage>(frames);
    EXPECT_EQ(animation->GetWidth(), 8u);
    EXPECT_EQ(animation->GetHeight(), 4u);
    std::vector<uint32_t> shown;
    for (int i = 0; i < 8; ++i) {
        // Noted before advancing, so the first entry is the starting frame. One cycle lasts 3 + 2
        // = 5 steps; the eight entries cover it and the restart at the sixth.
        shown.push_back(animation->current);
        animation->OnFrame();
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{0, 0, 0, 1, 1, 0, 0, 0}));
    animation->Draw(nullptr, 0, 0, false);
    // The sum accepts either frame but only one draw in total.
    EXPECT_EQ(b->calls.size() + a->calls.size(), 1u);
}

// Registered with the Frame while it lives: the main loop advances it.
TEST(AnimationImage, IsAFrameListenerWhileItLives) {
    // A reference to the live list, so each size() below sees the current state.
    auto& listeners = Frame::GetInstance()->listeners;
    // Other listeners may already be registered, so the test compares against this count instead
    // of zero.
    size_t before = listeners.size();
    {
        Array<AnimationImageInfo> frames = MakeArray<AnimationImageInfo>(1);
        frames[0] = {MakePtr<RecordingImage>(1, 1), 0};
        auto animation = MakePtr<AnimationImage>(frames);
        EXPECT_EQ(listeners.size(), before + 1);
        // The new listener is appended at the end of the list, and its interval is 1.
        EXPECT_EQ(listeners.back()->interval, 1);
    }
    // Closing the block released the last handle to the animation, and its destruction took it off
    // the list.
    EXPECT_EQ(listeners.size(), before);
}

} // namespace
