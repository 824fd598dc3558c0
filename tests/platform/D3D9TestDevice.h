// A small window with a Direct3D 9 device for pixel tests, and helpers to draw and read back.
#pragma once

#include <d3d9.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform_test.h"

namespace D3D9Testing {

// Gives each test its own window, device and vertex buffer, starting from a black target with
// culling and lighting off. draw() copies vertices to the start of that buffer, binds them with
// their format and wraps one DrawPrimitive in a scene; sprite() builds a textured quad on top of
// it. Pixels come back through a read-back of the whole target. A derived fixture that uses larger
// or smaller vertices must set bufferStride before SetUp runs.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Pre-transformed, coloured and textured: the layout of the game's 2D vertices.
struct TexturedVertex {
    // 28 bytes, laid out in the order kTexturedFvf tells the device: position with rhw, colour,
    // one texture coordinate pair. An rhw of 1 keeps interpolation linear across the screen.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Transformed: the layout of the game's 3D vertices.
struct WorldVertex {
    // 24 bytes and no rhw, so the device runs these positions through the world, view and
    // projection matrices.
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline LRESULT CALLBACK testWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

inline D3DPRESENT_PARAMETERS WindowedParameters(HWND window) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    // Present does not wait for the display's refresh, which keeps tests that present many frames
    // quick.
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A class name can be registered just once at a time in a process, so the counter gives
        // each test a name of its own, ending in 1, then 2 and so on.
        static int serial = 0;
        std::wstring name = L"d3d9 pixel test " + std::to_wstring(++serial);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = testWindowProc;
        wc.lpszClassName = name.c_str();
        ASSERT_NE(RegisterClassExW(&wc), 0);
        window = CreateWindowExW(0, name.c_str(), name.c_str(), WS_OVERLAPPED, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS p = WindowedParameters(window);
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        // Sits in the default pool, so a test that wants Reset to succeed must release it first
        // and set buffer to null.
        ASSERT_EQ(device->CreateVertexBuffer(kBufferVertices * bufferStride, D3DUSAGE_WRITEONLY, 0,
                                             D3DPOOL_DEFAULT, &buffer, nullptr),
                  D3D_OK);
        // Without these the defaults would drop quads with counter-clockwise corners and light
        // vertices that carry no normals.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        // Tests that draw without clearing rely on this black colour and farthest depth.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    void TearDown() override {
        // The null checks cover a SetUp that stopped halfway and tests that gave up the buffer
        // themselves.
        if (buffer) buffer->Release();
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
    }

    template <class V>
    HRESULT draw(const std::vector<V>& vertices, DWORD fvf, D3DPRIMITIVETYPE type, UINT count) {
        void* p = nullptr;
        // The vertices must fit in kBufferVertices * bufferStride bytes; each call overwrites the
        // previous ones from offset 0.
        EXPECT_EQ(buffer->Lock(0, UINT(vertices.size() * sizeof(V)), &p, 0), D3D_OK);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(V));
        buffer->Unlock();
        // Bound on each call, since one test may mix vertex types of different strides in the same
        // buffer.
        device->SetStreamSource(0, buffer, 0, sizeof(V));
        device->SetFVF(fvf);
        device->BeginScene();
        // This result is what the caller gets, so a refused draw still closes its scene.
        HRESULT hr = device->DrawPrimitive(type, 0, count);
        device->EndScene();
        return hr;
    }
    // A sprite as the game draws one: corners on pixel edges minus half a pixel.
    void sprite(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                D3DCOLOR color = 0xFFFFFFFF) {
        std::vector<TexturedVertex> v = {{x1 - 0.5f, y1 - 0.5f, 0, 1, color, u1, v1},
                                         {x2 - 0.5f, y1 - 0.5f, 0, 1, color, u2, v1},
                                         {x1 - 0.5f, y2 - 0.5f, 0, 1, color, u1, v2},
                                         {x2 - 0.5f, y2 - 0.5f, 0, 1, color, u2, v2}};
        EXPECT_EQ(draw(v, kTexturedFvf, D3DPT_TRIANGLESTRIP, 2), D3D_OK);
    }
    // A texture of the given pixels (0xAARRGGBB, rows top first).
    IDirect3DTexture9* texture(UINT w, UINT h, const std::vector<uint32_t>& pixels,
                               D3DPOOL pool = D3DPOOL_MANAGED) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, pool, &t, nullptr), D3D_OK);
        if (!t) return nullptr;
        D3DLOCKED_RECT r;
        EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
        // Copied row by row because Pitch, the distance between rows in the locked memory, may be
        // larger than w * 4.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<char*>(r.pBits) + y * UINT(r.Pitch), &pixels[y * w], w * 4);
        t->UnlockRect(0);
        return t;
    }
    std::vector<uint32_t> pixels() {
        return PlatformTest::ReadBackBuffer(device, 0, 0, kWidth, kHeight);
    }
    // Reads the whole target for each call and drops the top byte; for many pixels, call pixels()
    // once.
    uint32_t pixel(int x, int y) { return pixels()[size_t(y) * kWidth + x] & 0xFFFFFF; }

    // The vertex buffer holds kBufferVertices of bufferStride bytes (set before SetUp).
    static constexpr UINT kBufferVertices = 64;
    UINT bufferStride = sizeof(TexturedVertex);
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexBuffer9* buffer = nullptr;
};

} // namespace D3D9Testing
