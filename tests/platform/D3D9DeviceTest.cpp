// The Direct3D 9 device over OpenGL: clears, pre-transformed draws and state, read back as pixels.
#include <d3d9.h>
#include <layer_display.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "D3D9TestDevice.h"
#include "platform_test.h"

namespace {

using D3D9Testing::kHeight;
using D3D9Testing::kWidth;
// Draws flat-coloured rectangles and triangles, or clears parts of the target, and compares the
// back buffer with the exact pixels expected; other tests check the results of calls made out of
// order or out of range. The shared base fixture makes a new window, device and vertex buffer for
// each test, so state set in one does not reach the next. Vertices go through draw() into that
// single buffer, and expectRect() walks a read-back of the whole target. The display-mode test at
// the end needs no device, just the Direct3D object.
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Field order and sizes must match kFvf, because the device reads the stream by that code: 16
// bytes of position and rhw, then 4 of colour, a stride of 20.
struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};

using D3D9Testing::WindowedParameters;

// Untextured pre-transformed vertices, bound as the stream source from the start.
class D3D9Device : public D3D9Testing::DeviceTest {
protected:
    // Has to happen in the constructor: the base SetUp sizes the buffer from bufferStride, here 64
    // * 20 = 1280 bytes, and the range tests below count on that size.
    D3D9Device() { bufferStride = sizeof(Vertex); }
    void SetUp() override {
        DeviceTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the next lines would use a null device.
        if (HasFatalFailure()) return;
        // draw() binds these again, but DrawRefusesBadCalls calls DrawPrimitive directly and the
        // Reset test needs the buffer to be bound already.
        device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
        device->SetFVF(kFvf);
    }

    HRESULT draw(const std::vector<Vertex>& vertices, D3DPRIMITIVETYPE type, UINT count) {
        return DeviceTest::draw(vertices, kFvf, type, count);
    }
    // Corners as the game gives them: pixel edges minus half a pixel.
    void quad(float x1, float y1, float x2, float y2, D3DCOLOR color, float z = 0) {
        // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift keeps edges
        // between centres: x from 2 to 6 becomes 1.5 to 5.5 and covers columns 2 to 5. The corner
        // order makes a strip of two triangles.
        std::vector<Vertex> v = {{x1 - 0.5f, y1 - 0.5f, z, 1, color},
                                 {x2 - 0.5f, y1 - 0.5f, z, 1, color},
                                 {x1 - 0.5f, y2 - 0.5f, z, 1, color},
                                 {x2 - 0.5f, y2 - 0.5f, z, 1, color}};
        EXPECT_EQ(draw(v, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    }
    // Drops the top byte, which carries no colour in the X8R8G8B8 back buffer.
    static uint32_t rgb(uint32_t c) { return c & 0xFFFFFF; }
    // Every pixel is `inside` within [x1,x2)x[y1,y2) and `outside` elsewhere.
    void expectRect(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2,
                    D3DCOLOR inside, D3DCOLOR outside) {
        // Stops before the loops index px when the read-back has another size, such as an empty
        // one.
        ASSERT_EQ(px.size(), size_t(kWidth * kHeight));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
                uint32_t want = rgb(in ? inside : outside);
                // The count goes up for each wrong pixel, but only the first five are printed, so
                // a wholly wrong picture does not flood the log.
                if (rgb(px[size_t(y) * kWidth + x]) != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << px[size_t(y) * kWidth + x] << ", want " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(D3D9Device, ClearIsLimitedToTheViewport) {
    // The viewport still covers the whole target here, so red reaches every pixel before the
    // viewport is narrowed.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kRed, 1.0f, 0);
    D3DVIEWPORT9 vp{10, 8, 20, 16, 0, 1};
    ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
    // A viewport holds a position and a size, expectRect() takes edges: 10 + 20 = 30 and 8 + 16 =
    // 24.
    expectRect(pixels(), 10, 8, 30, 24, kGreen, kRed);
}

TEST_F(D3D9Device, ClearRectanglesAreCutToTheViewport) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    D3DVIEWPORT9 vp{4, 4, 20, 20, 0, 1};
    device->SetViewport(&vp);
    // D3DRECT holds edges, not a size. Columns 0 to 40 cut to the viewport's 4 to 24 leave 4 to
    // 24; rows 10 to 14 lie inside it already.
    D3DRECT r{0, 10, 40, 14};
    device->Clear(1, &r, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    expectRect(pixels(), 4, 10, 24, 14, kBlue, kBlack);
}

TEST_F(D3D9Device, PretransformedQuadCoversExactlyItsPixels) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    quad(2, 3, 6, 7, kRed);
    expectRect(pixels(), 2, 3, 6, 7, kRed, kBlack);
}

TEST_F(D3D9Device, DrawsAreClippedToTheViewport) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    D3DVIEWPORT9 vp{14, 11, 30, 20, 0, 1};
    device->SetViewport(&vp);
    // Pre-transformed corners are target pixels, so the viewport neither moves nor scales the
    // quad; it just cuts it to 14 + 30 = 44 and 11 + 20 = 31.
    quad(0, 0, kWidth, kHeight, kGreen);
    expectRect(pixels(), 14, 11, 44, 31, kGreen, kBlack);
}

TEST_F(D3D9Device, VertexColoursAreArgb) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    // Three different channel bytes, so any swap of red, green and blue would show in the value
    // read back.
    quad(0, 0, 8, 8, 0xFF123456);
    EXPECT_EQ(rgb(pixels()[0]), 0x123456u);
}

TEST_F(D3D9Device, AlphaBlendingFollowsTheBlendStates) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Alpha 0x80 over black gives 255 * 128 / 255 = 128 in each channel; the tolerance of 1 allows
    // for rounding.
    quad(0, 0, 8, 8, 0x80FFFFFF);
    uint32_t c = pixels()[0];
    EXPECT_NEAR(int(c & 0xFF), 0x80, 1) << std::hex << c;
    // Additive on top of that: saturates.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Full alpha makes the source factor 1, so each channel sums to 255 + 128 = 383 and is held at
    // 255.
    quad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(rgb(pixels()[0]), 0xFFFFFFu);
}

// Equal depth passes (LESSEQUAL); a farther draw does not.
TEST_F(D3D9Device, DepthTestIsLessOrEqualByDefault) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    quad(0, 0, 8, 8, kRed, 0.5f);
    quad(0, 0, 8, 8, kGreen, 0.75f);
    EXPECT_EQ(rgb(pixels()[0]), rgb(kRed));
    // Same depth as the red quad, so it shows only if equality passes; a plain LESS test would
    // leave red.
    quad(0, 0, 8, 8, kBlue, 0.5f);
    EXPECT_EQ(rgb(pixels()[0]), rgb(kBlue));
}

// Top-left, top-right, bottom-left is clockwise on screen: drawn when counter-clockwise faces
// are culled (the default), culled in the other order.
TEST_F(D3D9Device, DefaultCullingRemovesCounterClockwiseTriangles) {
    // The fixture turns culling off, so the device's starting mode has to be put back by hand.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    std::vector<Vertex> clockwise = {{0, 0, 0, 1, kRed}, {16, 0, 0, 1, kRed}, {0, 16, 0, 1, kRed}};
    std::vector<Vertex> counter = {
        {0, 0, 0, 1, kGreen}, {0, 16, 0, 1, kGreen}, {16, 0, 0, 1, kGreen}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
    draw(clockwise, D3DPT_TRIANGLELIST, 1);
    // Drawn last over the same area at the same depth, it would turn the pixel at (2, 2) green if
    // it were not culled.
    draw(counter, D3DPT_TRIANGLELIST, 1);
    EXPECT_EQ(rgb(pixels()[size_t(2) * kWidth + 2]), rgb(kRed));
}

TEST_F(D3D9Device, DrawRefusesBadCalls) {
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // no scene
    device->BeginScene();
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    // Two triangles from vertex 60 need vertices up to 60 + 6 = 66, and the buffer holds 64.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 60, 2), D3DERR_INVALIDCALL); // past end
    device->SetFVF(D3DFVF_DIFFUSE);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // no position
    // The scene is still open, and Present is refused until EndScene.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    device->EndScene();
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    // Starts inside the target but ends at 60 + 10 = 70, past its width of 64.
    D3DVIEWPORT9 outside{60, 0, 10, 10, 0, 1};
    EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Device, LockChecksItsRange) {
    void* p = nullptr;
    // One byte more than the buffer's 1280.
    EXPECT_EQ(buffer->Lock(0, kBufferVertices * sizeof(Vertex) + 1, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(buffer->Lock(sizeof(Vertex), 0, &p, 0), D3D_OK);
    // Refused because the lock above is still held, whatever the range; the one Unlock then ends
    // it and a second has nothing to end.
    EXPECT_EQ(buffer->Lock(0, 0, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Device, ResetWaitsForDefaultPoolResourcesAndRestoresDefaults) {
    D3DPRESENT_PARAMETERS p = WindowedParameters(window);
    p.BackBufferWidth = 32;
    // The test still holds the fixture's buffer, which lives in the default pool.
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);
    // Still bound as the stream source: the device's own reference does not hold Reset back.
    buffer->Release();
    // TearDown releases any buffer that is not null, so this prevents a second Release.
    buffer = nullptr;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    // The fixture had set D3DCULL_NONE, so reading D3DCULL_CCW shows that Reset put the default
    // back.
    DWORD cull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, DWORD(D3DCULL_CCW));
    D3DVIEWPORT9 vp;
    device->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, DWORD(kHeight));
    EXPECT_EQ(PlatformTest::ReadBackBuffer(device, 0, 0, 32, kHeight).size(), size_t(32 * kHeight));
    // The old width of 64 no longer fits the 32-pixel back buffer, and a read-back beyond it
    // yields an empty vector.
    EXPECT_TRUE(PlatformTest::ReadBackBuffer(device, 0, 0, kWidth, kHeight).empty());
}

TEST_F(D3D9Device, PresentCountsAndNeverLosesTheDevice) {
    uint64_t before = PlatformTest::PresentCount(device);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(PlatformTest::PresentCount(device), before + 1);
    // Follows from the immediate presentation interval in WindowedParameters().
    EXPECT_EQ(PlatformTest::SwapInterval(device), 0);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    D3DRASTER_STATUS raster;
    EXPECT_EQ(device->GetRasterStatus(0, &raster), D3DERR_INVALIDCALL);
    D3DCAPS9 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
}

TEST(D3D9Modes, OneModeOfTheProgramsSize) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    // Set after the Direct3D object exists, so the size has to be taken when the modes are asked
    // for, not at creation.
    LayerSetFullscreenModeSize(800, 600);
    ASSERT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 1u);
    EXPECT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_A8R8G8B8), 0u);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 800u);
    EXPECT_EQ(mode.Height, 600u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // With one mode, index 0 is the last valid one.
    EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 1, &mode),
              D3DERR_INVALIDCALL);
    d3d->Release();
}

} // namespace
