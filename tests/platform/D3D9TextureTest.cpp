// Textures, texture-stage and sampler states, and transformed drawing, read back as pixels.
#include <gtest/gtest.h>

#include "D3D9TestDevice.h"

namespace {

using namespace D3D9Testing;

// Draws small textured or transformed quads and checks single pixels or whole rectangles against
// values worked out by hand. The D3D9Texture fixture starts each test with linear filtering and
// texture times diffuse, and the tests then vary stage, sampler or blend state from there. Quad
// sizes and texture coordinates are chosen so that pixel centres fall on texel centres, which
// makes exact colours possible. The D3D9Transform tests bind no texture and look at where vertices
// land after the matrices and the viewport.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class D3D9Texture : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        modulate();
    }
    void modulate() {
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // The device starts with D3DTOP_SELECTARG1 here, which would ignore the diffuse alpha of a
        // textured sprite.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
};

// With linear filtering, an unscaled quad still lands texel for texel on the pixels.
TEST_F(D3D9Texture, UnscaledSpriteLandsTexelForTexel) {
    std::vector<uint32_t> texels(8 * 4);
    // Gives each texel its own colour, so a shift or a flip shows. At the last one, i = 31, red is
    // 217, green 100 and blue 31, so no channel leaves its byte.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000 | uint32_t(i * 7) << 16 | uint32_t(255 - i * 5) << 8 | uint32_t(i);
    IDirect3DTexture9* t = texture(8, 4, texels);
    device->SetTexture(0, t);
    // Eight pixels for eight texels: pixel 10 lies half a pixel inside the left edge at 9.5, so u
    // is 0.5 / 8, the centre of texel 0, and linear filtering has no neighbour to mix in.
    sprite(10, 20, 18, 24, 0, 0, 1, 1);
    std::vector<uint32_t> px = pixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(px[size_t(20 + y) * kWidth + 10 + x] & 0xFFFFFF, texels[y * 8 + x] & 0xFFFFFF)
                << "texel " << x << ", " << y;
    // The pixels just left of and just below the sprite must still be black, so it did not spread
    // by a pixel.
    EXPECT_EQ(px[size_t(20) * kWidth + 9] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[size_t(24) * kWidth + 10] & 0xFFFFFF, 0u);
    device->SetTexture(0, nullptr);
    t->Release();
}

// One row sets the colour operation and both its arguments, and gives the diffuse colour and the
// 0xRRGGBB result; the alpha stage stays as the fixture set it.
struct StageCase {
    const char* name;
    DWORD colorOp, colorArg1, colorArg2;
    bool bindTexture;
    D3DCOLOR diffuse;
    uint32_t want;
};

// Texel 0xFF808080 (grey): modulating halves the diffuse colour.
const StageCase kStageCases[] = {
    {"modulate texture by diffuse", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, kGreen,
     0x008000},
    {"select the diffuse colour", D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, true, kBlue,
     0x0000FF},
    {"select the texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, kBlue, 0x808080},
    {"select the second argument", D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE, true, kBlue,
     0x808080},
    {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xFF400000, 0xC08080},
    {"stage disabled: diffuse", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, kRed, 0xFF0000},
    {"no texture bound: diffuse", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, kRed,
     0xFF0000},
};

// Modulating takes 0xFF * 0x80 / 0xFF = 0x80 for green and 0 elsewhere. Adding takes 0x80 + 0x40 =
// 0xC0 for red, while green and blue keep the texel's 0x80.
TEST_F(D3D9Texture, StageStatesCombineTextureAndDiffuse) {
    IDirect3DTexture9* t = texture(2, 2, std::vector<uint32_t>(4, 0xFF808080));
    for (const StageCase& c : kStageCases) {
        // Wipes the previous case, so a draw that did nothing reads as black. Depth needs no
        // clearing: each sprite is at depth 0 and equal depth passes.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetTexture(0, c.bindTexture ? t : nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        sprite(0, 0, 8, 8, 0, 0, 1, 1, c.diffuse);
        uint32_t got = pixel(4, 4);
        // Compares blue, green and red one at a time, so a rounding step of 1 in one channel is
        // not read as a large difference of the whole value.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int(got >> shift & 0xFF), int(c.want >> shift & 0xFF), 1)
                << c.name << ": " << std::hex << got;
    }
    device->SetTexture(0, nullptr);
    t->Release();
}

// Alpha: modulated, and without a texture the diffuse alpha alone.
TEST_F(D3D9Texture, AlphaFollowsTheAlphaStage) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    IDirect3DTexture9* t = texture(1, 1, {0x80FFFFFF});
    device->SetTexture(0, t);
    // Texture alpha 0x80 times diffuse alpha 0xFF stays 0x80, which blends full red over black to
    // about 0x80. pixel() has dropped the top byte, so shifting by 16 leaves red alone.
    sprite(0, 0, 8, 8, 0, 0, 1, 1, 0xFFFF0000);
    EXPECT_NEAR(int(pixel(4, 4) >> 16), 0x80, 1);
    device->SetTexture(0, nullptr);
    // Drawn beside the first sprite, on pixels that are still black, so red equals the diffuse
    // alpha, 0x40.
    sprite(8, 0, 16, 8, 0, 0, 1, 1, 0x40FF0000);
    EXPECT_NEAR(int(pixel(12, 4) >> 16), 0x40, 1);
    t->Release();
}

struct AddressCase {
    const char* name;
    DWORD mode;
    // Columns 0..7 of a quad that runs u from 0 to 2 over a 4-texel texture (R, G, B, white).
    uint32_t want[8];
};

// Each pixel moves u by 2 / 8 = 0.25, one texel. Column 5 samples u = 5.5 * 0.25 = 1.375: wrapping
// gives 0.375, texel 1, green; mirroring gives 0.625, texel 2, blue; clamping gives the last
// texel, white.
const AddressCase kAddressCases[] = {
    {"wrap",
     D3DTADDRESS_WRAP,
     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
    {"mirror",
     D3DTADDRESS_MIRROR,
     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}},
    {"clamp to the edge texel",
     D3DTADDRESS_CLAMP,
     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    // Transparent black outside: the red background stays.
    {"border",
     D3DTADDRESS_BORDER,
     {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
};

TEST_F(D3D9Texture, AddressModesOutsideTheTexture) {
    // Blending makes the border case visible: with alpha 0 the red background shows through, where
    // an unblended draw would write black.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Overrides the fixture's linear filtering so that each pixel takes a single texel and the
    // columns hold pure colours.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    IDirect3DTexture9* t = texture(4, 1, {kRed, kGreen, kBlue, kWhite});
    device->SetTexture(0, t);
    for (const AddressCase& c : kAddressCases) {
        // Red is also the first texel's colour, so the border columns 4 to 7 expect the same value
        // as column 0 but get it from the background.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, c.mode);
        sprite(0, 0, 8, 2, 0, 0, 2, 1);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(x, 0), c.want[x]) << c.name << " column " << x;
    }
    device->SetTexture(0, nullptr);
    t->Release();
}

// Sampler states belong to the sampler: a texture bound later samples with them too.
TEST_F(D3D9Texture, SamplerStatesApplyToWhicheverTextureIsBound) {
    IDirect3DTexture9* a = texture(2, 1, {kRed, kGreen});
    IDirect3DTexture9* b = texture(2, 1, {kBlue, kWhite});
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetTexture(0, a);
    // Four pixels run over two texels twice. Column 2 samples u = 2.5 * 0.5 = 1.25, outside the
    // texture: wrapping brings it to 0.25, the first texel, while clamping holds it at the last.
    sprite(0, 0, 4, 1, 0, 0, 2, 1);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTexture(0, b);
    sprite(0, 1, 4, 2, 0, 0, 2, 1);
    // This texture was drawn with wrapping before; its second draw must clamp, giving green
    // instead of red, which shows that the mode did not stay with the texture.
    device->SetTexture(0, a);
    sprite(0, 2, 4, 3, 0, 0, 2, 1);
    EXPECT_EQ(pixel(2, 0), 0xFF0000u);
    EXPECT_EQ(pixel(2, 1), 0xFFFFFFu);
    EXPECT_EQ(pixel(2, 2), 0x00FF00u);
    device->SetTexture(0, nullptr);
    a->Release();
    b->Release();
}

TEST_F(D3D9Texture, ChangedPixelsReachTheNextDraw) {
    IDirect3DTexture9* t = texture(1, 1, {kRed});
    device->SetTexture(0, t);
    // Uses the texture while it is still red, so the change below has to replace pixels that a
    // draw has already sampled.
    sprite(0, 0, 4, 4, 0, 0, 1, 1);
    D3DLOCKED_RECT r, again;
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    // A level can be locked once at a time, and the refused call must leave a null pointer in the
    // caller's structure.
    EXPECT_EQ(t->LockRect(0, &again, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(again.pBits, nullptr);
    *static_cast<uint32_t*>(r.pBits) = kGreen;
    t->UnlockRect(0);
    sprite(4, 0, 8, 4, 0, 0, 1, 1);
    // The first sprite stays red: new texels affect later draws, not pixels already drawn.
    EXPECT_EQ(pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(pixel(5, 1), 0x00FF00u);
    device->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(D3D9Texture, CreationAndLockingCheckTheirArguments) {
    IDirect3DTexture9* t = nullptr;
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    // Too wide at 1048576 texels, which is reported as a lack of video memory, not as an invalid
    // call like the zero width and the second level above.
    EXPECT_EQ(
        device->CreateTexture(1u << 20, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
        D3DERR_OUTOFVIDEOMEMORY);
    // None of the three refused calls may hand out a texture.
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    D3DLOCKED_RECT r;
    RECT part{2, 1, 4, 3};
    ASSERT_EQ(t->LockRect(0, &r, &part, 0), D3D_OK);
    // The pitch is that of the whole row, 8 * 4 = 32 bytes, although the locked part is two texels
    // wide.
    EXPECT_EQ(r.Pitch, 32);
    t->UnlockRect(0);
    // The right edge at 9 is one past the width of 8.
    RECT outside{6, 0, 9, 1};
    EXPECT_EQ(t->LockRect(0, &r, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(1, &r, nullptr, 0), D3DERR_INVALIDCALL);
    t->Release();
    // A full chain (levels 0) is the one level too.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    t->Release();
}

// Reset waits for default-pool textures only; a released one still bound does not count.
TEST_F(D3D9Texture, ResetWaitsForDefaultPoolTextures) {
    // The fixture's vertex buffer is in the default pool too and would make Reset fail by itself.
    buffer->Release();
    buffer = nullptr;
    IDirect3DTexture9* managed = texture(1, 1, {kRed}, D3DPOOL_MANAGED);
    IDirect3DTexture9* pooled = texture(1, 1, {kRed}, D3DPOOL_DEFAULT);
    D3DPRESENT_PARAMETERS p = WindowedParameters(window);
    // Refused because of the default-pool texture; the managed one is held through the successful
    // Reset below as well.
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);
    // Bound before the release, so the device's own reference is the last one, and that does not
    // stop Reset.
    device->SetTexture(0, pooled);
    pooled->Release();
    EXPECT_EQ(device->Reset(&p), D3D_OK);
    // A pointer that is not null and is never followed, so the check below passes only if
    // GetTexture writes null, as Reset has unbound the texture.
    IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    DWORD op = 0;
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &op);
    // The fixture had set D3DTOP_MODULATE, so this value shows that stage states went back to
    // their defaults.
    EXPECT_EQ(op, DWORD(D3DTOP_SELECTARG1));
    managed->Release();
}

// Skips the texture fixture's setup: with no texture bound, the default stage draws the plain
// diffuse colour.
class D3D9Transform : public DeviceTest {};

D3DMATRIX identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Clip space has y pointing up, so y2 is the top edge and comes first. The corners run top left,
// top right, bottom left, bottom right, as a triangle strip needs.
std::vector<WorldVertex> worldQuad(float x1, float y1, float x2, float y2, float z,
                                   D3DCOLOR color) {
    return {{x1, y2, z, color, 0, 0},
            {x2, y2, z, color, 1, 0},
            {x1, y1, z, color, 0, 1},
            {x2, y1, z, color, 1, 1}};
}

// Needs a black background, since every pixel outside the rectangle must be 0. Prints the first
// four wrong pixels only.
void expectCovered(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2,
                   uint32_t inside) {
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
            uint32_t got = px[size_t(y) * kWidth + x] & 0xFFFFFF;
            if (got != (in ? inside : 0u) && wrong++ < 4)
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << got;
        }
}

// Identity matrices: the vertices are clip coordinates; x -0.5..0.5 and y -0.5..0.5 cover the
// middle half of the viewport, with D3D's pixel centres.
TEST_F(D3D9Transform, ClipCoordinatesMapOntoTheViewport) {
    D3DMATRIX m = identity();
    device->SetTransform(D3DTS_VIEW, &m);
    device->SetTransform(D3DTS_PROJECTION, &m);
    draw(worldQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRed), kWorldFvf, D3DPT_TRIANGLESTRIP, 2);
    // Clip x from -0.5 to 0.5 maps to (x + 1) / 2 * 64, columns 16 to 48. Clip y is flipped: (1 -
    // y) / 2 * 48 gives rows 12 to 36.
    expectCovered(pixels(), 16, 12, 48, 36, 0xFF0000);

    // Must come before SetViewport, because Clear is limited to the viewport and would leave red
    // pixels outside it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    D3DVIEWPORT9 vp{8, 4, 32, 16, 0, 1};
    device->SetViewport(&vp);
    // The left half of a viewport 32 wide at x 8: columns 8 to 8 + 16 = 24, and its full height,
    // rows 4 to 20.
    draw(worldQuad(-1, -1, 0, 1, 0.5f, kGreen), kWorldFvf, D3DPT_TRIANGLESTRIP, 2);
    expectCovered(pixels(), 8, 4, 24, 20, 0x00FF00);
}

// Clip z 0..1 is the depth range: a transformed quad at z 0.5 ties with a pre-transformed one
// at depth 0.5 (drawn with LESSEQUAL) and loses when slightly behind.
TEST_F(D3D9Transform, DepthMatchesPretransformedDepth) {
    D3DMATRIX m = identity();
    device->SetTransform(D3DTS_VIEW, &m);
    device->SetTransform(D3DTS_PROJECTION, &m);
    // Covers the whole 64 by 48 target, with the usual half-pixel shift, so both transformed quads
    // meet red at depth 0.5.
    std::vector<TexturedVertex> flat = {{-0.5f, -0.5f, 0.5f, 1, kRed, 0, 0},
                                        {63.5f, -0.5f, 0.5f, 1, kRed, 0, 0},
                                        {-0.5f, 47.5f, 0.5f, 1, kRed, 0, 0},
                                        {63.5f, 47.5f, 0.5f, 1, kRed, 0, 0}};
    draw(flat, kTexturedFvf, D3DPT_TRIANGLESTRIP, 2);
    draw(worldQuad(-1, -1, 0, 1, 0.5f, kGreen), kWorldFvf, D3DPT_TRIANGLESTRIP, 2);
    // At 0.51 it is behind the red on the right half and must be rejected, while the green one at
    // 0.5 on the left half ties and passes.
    draw(worldQuad(0, -1, 1, 1, 0.51f, kBlue), kWorldFvf, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(pixel(10, 20), 0x00FF00u);
    EXPECT_EQ(pixel(50, 20), 0xFF0000u);
}

// Corners on pixel centres (no half-pixel offset): the top and left edges take their pixels,
// the bottom and right ones do not, as with D3D's top-left rule.
TEST_F(D3D9Transform, EdgesThroughPixelCentresFollowTheTopLeftRule) {
    // The left edge runs through the centres of column 2 and the right one through those of column
    // 6; column 2 is taken and column 6 is not, which leaves columns 2 to 5.
    std::vector<TexturedVertex> v = {{2, 3, 0, 1, kRed, 0, 0},
                                     {6, 3, 0, 1, kRed, 0, 0},
                                     {2, 7, 0, 1, kRed, 0, 0},
                                     {6, 7, 0, 1, kRed, 0, 0}};
    draw(v, kTexturedFvf, D3DPT_TRIANGLESTRIP, 2);
    expectCovered(pixels(), 2, 3, 6, 7, 0xFF0000);
}

TEST_F(D3D9Transform, WorldViewAndProjectionCompose) {
    D3DMATRIX world = identity(), view = identity(), projection = identity();
    // Direct3D multiplies row vectors from the left, so translation sits in the fourth row.
    world._41 = 0.5f;       // right by a quarter of the viewport
    view._11 = 0.5f;        // then half as wide
    projection._42 = -0.5f; // then down by a quarter
    // The order of these calls does not matter; world is applied first, then view, then
    // projection. Halving before moving would give x from 0.25 to 0.75, columns 40 to 56.
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DMATRIX back;
    device->GetTransform(D3DTS_WORLD, &back);
    EXPECT_EQ(back._41, 0.5f);
    // x: (-0.5 + 0.5) * 0.5 = 0 .. (0.5 + 0.5) * 0.5 = 0.5; y: -0.5 - 0.5 .. 0.5 - 0.5.
    draw(worldQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRed), kWorldFvf, D3DPT_TRIANGLESTRIP, 2);
    // Clip x from 0 to 0.5 gives columns 32 to 48, and clip y from -1 to 0 gives rows 24 to 48,
    // the lower half.
    expectCovered(pixels(), 32, 24, 48, 48, 0xFF0000);
}

} // namespace
