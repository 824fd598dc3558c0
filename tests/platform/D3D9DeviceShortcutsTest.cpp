// The device's drawing shortcuts (no blending where it cannot change a pixel, no depth test
// where it cannot fail, transparent tiles left undrawn) against the same draws made plainly:
// the same pixels, including where a later draw reads the depth the shortcuts left unwritten.
#include <d3d9.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "D3D9TestDevice.h"
#include "platform_test.h"

namespace {

using D3D9Testing::kHeight;
using D3D9Testing::kWidth;
using D3D9Testing::TexturedVertex;

constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr UINT kSide = 32;

// Sets up blended, filtered 2D drawing and two textures. A case's draws go through drawn() once
// plainly and once with the shortcuts, and the test compares the two pictures.
class D3D9DeviceShortcuts : public D3D9Testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a device that may not exist.
        if (HasFatalFailure()) return;
        // The game's 2D states: alpha blending, filtering, a transparent border.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // Texture alpha times vertex alpha, so a vertex colour of 0x80FFFFFF makes even the opaque
        // texture translucent.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        std::vector<uint32_t> opaque(kSide * kSide), halfClear(kSide * kSide);
        for (UINT i = 0; i < kSide * kSide; ++i) {
            // The multiplication scatters the index and the shift clears the top byte, so alpha
            // stays 0xFF while neighbouring texels differ in colour. A picture shifted by one
            // texel would therefore show up.
            opaque[i] = 0xFF000000u | (i * 2654435761u >> 8);
            // The left half transparent, the right half half-transparent red.
            halfClear[i] = i % kSide < kSide / 2 ? 0x00FFFFFFu : 0x80FF0000u;
        }
        opaqueTexture = texture(kSide, kSide, opaque);
        halfTexture = texture(kSide, kSide, halfClear);
    }
    // Runs after a failed SetUp too, hence the null checks. The textures are released before the
    // base class tears down.
    void TearDown() override {
        if (opaqueTexture) opaqueTexture->Release();
        if (halfTexture) halfTexture->Release();
        DeviceTest::TearDown();
    }

    // One to one at (x, y), or scaled by `scale`, at depth z.
    void layer(IDirect3DTexture9* t, float x, float y, float scale = 1, float z = 0,
               D3DCOLOR color = 0xFFFFFFFF) {
        device->SetTexture(0, t);
        const float x2 = x + kSide * scale, y2 = y + kSide * scale;
        // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lines texels
        // up with pixels. At x = 8 and scale 1 the left edge is 7.5, and pixel 8 samples at half a
        // texel, the centre of the first one.
        std::vector<TexturedVertex> v = {{x - 0.5f, y - 0.5f, z, 1, color, 0, 0},
                                         {x2 - 0.5f, y - 0.5f, z, 1, color, 1, 0},
                                         {x - 0.5f, y2 - 0.5f, z, 1, color, 0, 1},
                                         {x2 - 0.5f, y2 - 0.5f, z, 1, color, 1, 1}};
        EXPECT_EQ(draw(v, D3D9Testing::kTexturedFvf, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    }
    // Covers the whole target: the corners lie half a pixel outside the outermost pixel centres.
    // With no texture bound, the zero texture coordinates do not matter.
    void fill(D3DCOLOR color, float z) {
        device->SetTexture(0, nullptr);
        std::vector<TexturedVertex> v = {{-0.5f, -0.5f, z, 1, color, 0, 0},
                                         {kWidth - 0.5f, -0.5f, z, 1, color, 0, 0},
                                         {-0.5f, kHeight - 0.5f, z, 1, color, 0, 0},
                                         {kWidth - 0.5f, kHeight - 0.5f, z, 1, color, 0, 0}};
        EXPECT_EQ(draw(v, D3D9Testing::kTexturedFvf, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    }
    // Both runs start from the same green target and a depth of 1, so differences come from the
    // draws alone. Plain mode is switched off again before the pixels are read, so it does not
    // leak into later drawing.
    std::vector<uint32_t> drawn(bool plain, const std::function<void()>& draws) {
        PlatformTest::PlainDraws(device, plain);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGreen, 1.0f, 0);
        draws();
        PlatformTest::PlainDraws(device, false);
        return pixels();
    }

    IDirect3DTexture9* opaqueTexture = nullptr;
    IDirect3DTexture9* halfTexture = nullptr;
};

TEST_F(D3D9DeviceShortcuts, PicturesAsThePlainDrawsGiveThem) {
    struct Case {
        const char* name;
        // Called twice per case, so it must draw the same thing each time.
        std::function<void()> draws;
    } cases[] = {
        {"opaque layer one to one", [this] { layer(opaqueTexture, 8, 4); }},
        {"opaque layer scaled: its filtered edge blends",
         [this] { layer(opaqueTexture, 3.25f, 2.5f, 1.3f); }},
        {"opaque layer, translucent colour",
         [this] { layer(opaqueTexture, 8, 4, 1, 0, 0x80FFFFFF); }},
        {"untextured fill", [this] { fill(0xFFFF00FF, 0); }},
        {"half-transparent layer over a fill",
         [this] { fill(kBlue, 0), layer(halfTexture, 8, 4); }},
        {"half-transparent layer, additive",
         [this] {
             device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
             layer(halfTexture, 8, 4);
         }},
        {"farther fill after depth-0 layers stays behind them",
         [this] {
             // The transparent left half matters here: drawn plainly it still writes depth 0, so
             // the fill at 0.5 must stay behind it although that half shows nothing.
             layer(halfTexture, 0, 0);
             layer(opaqueTexture, 30, 12);
             fill(kBlue, 0.5f);
         }},
        {"farther fill after a partial depth clear",
         [this] {
             layer(halfTexture, 0, 0);
             // Puts depth back to 1 in columns 0 to 7 only. The fill at 0.5 passes there but must
             // still fail in columns 8 to 31 of the layer, so depth owed from before the clear has
             // to survive outside the rectangle.
             const D3DRECT left{0, 0, 8, kHeight};
             device->Clear(1, &left, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             fill(kRed, 0.5f);
         }},
        {"farther fill after a whole depth clear",
         [this] {
             layer(halfTexture, 0, 0);
             // Here no depth from the layer may survive, so the fill has to pass over the whole
             // target.
             device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             fill(kRed, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> plain = drawn(true, c.draws);
        const std::vector<uint32_t> shortcut = drawn(false, c.draws);
        ASSERT_EQ(plain.size(), size_t(kWidth * kHeight)) << c.name;
        // Counts colour channels that differ by more than 2 of 255, which leaves room for
        // rounding. Alpha is not compared, since the shift stops at 16. The counter rises only on
        // a mismatch, and just the first three in a case are reported, so one bad draw does not
        // flood the log.
        int wrong = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int(plain[i] >> shift & 0xFF) - int(shortcut[i] >> shift & 0xFF)) >
                        2 &&
                    wrong++ < 3)
                    ADD_FAILURE() << c.name << ": pixel (" << i % kWidth << ", " << i / kWidth
                                  << ") " << std::hex << shortcut[i] << ", plainly " << plain[i];
    }
}

} // namespace
