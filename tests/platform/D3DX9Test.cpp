// D3DX: PNG information and textures from memory (including damaged data), and the matrices.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "D3D9TestDevice.h"
#include "PngFixture.h"

namespace {

using namespace D3D9Testing;

// Packs a test picture as ARGB in which neighbouring pixels differ. At x = 2, y = 1 the alpha is
// 95, red 40, green 30 and blue 3, giving 0x5F281E03. Channels stay within their bytes up to x = 6
// and y = 8; the 16 by 16 picture goes beyond that, but its pixels are not compared.
std::vector<uint32_t> gradient(uint32_t w, uint32_t h) {
    std::vector<uint32_t> p(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            p[y * w + x] = (x * 40 + 15) << 24 | (x * 20) << 16 | (y * 30) << 8 | (x + y);
    return p;
}

// CRC of a chunk's type and data, to patch headers into other valid headers.
uint32_t crc(const unsigned char* p, size_t n) {
    // The CRC-32 that PNG uses, worked out one bit at a time from the low end: it starts with all
    // bits set and is inverted at the end.
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Writes four bytes, highest first, as PNG stores its numbers: 4000 is 0x0FA0 and becomes 00 00 0F
// A0. The buffer must already reach at + 4.
void putBig(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// IHDR data starts at 16: width, height; its CRC follows the 13 bytes.
std::vector<unsigned char> withSize(std::vector<unsigned char> png, uint32_t w, uint32_t h) {
    putBig(png, 16, w);
    putBig(png, 20, h);
    // Must come after both sizes are written. The 17 bytes from offset 12 are the 4-byte chunk
    // type and 13 bytes of data. With a stale CRC the header would be refused for its checksum,
    // and the size would go untested.
    putBig(png, 29, crc(&png[12], 17));
    return png;
}

// Adds a texture maker and a pixel reader to the shared device fixture, so tests can compare whole
// pictures as vectors.
class D3DX9 : public DeviceTest {
protected:
    std::vector<uint32_t> readTexture(IDirect3DTexture9* t) {
        D3DSURFACE_DESC d;
        t->GetLevelDesc(0, &d);
        D3DLOCKED_RECT r;
        EXPECT_EQ(t->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint32_t> out(size_t(d.Width) * d.Height);
        // Copies row by row because the pitch may be larger than width × 4; the result is tightly
        // packed.
        for (UINT y = 0; y < d.Height; ++y)
            std::memcpy(&out[y * d.Width], static_cast<char*>(r.pBits) + y * UINT(r.Pitch),
                        d.Width * 4);
        t->UnlockRect(0);
        return out;
    }
    // Asks for one level of 32-bit ARGB with filtering off. A key of 0 turns colour keying off. On
    // success the caller owns the texture and must release it.
    HRESULT create(const std::vector<unsigned char>& png, UINT w, UINT h, IDirect3DTexture9** out,
                   D3DCOLOR key = 0) {
        return D3DXCreateTextureFromFileInMemoryEx(
            device, png.data(), UINT(png.size()), w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
            D3DX_FILTER_NONE, D3DX_FILTER_NONE, key, nullptr, nullptr, out);
    }
};

TEST_F(D3DX9, InformationComesFromTheHeader) {
    D3DXIMAGE_INFO info{};
    std::vector<unsigned char> png = PngFixture::Encode(gradient(5, 3), 5, 3);
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), UINT(png.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(info.Height, 3u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    // BGR encoding stores no alpha channel, so the same picture must now be reported as X8R8G8B8.
    png = PngFixture::Encode(gradient(5, 3), 5, 3, PNG_FORMAT_BGR);
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), UINT(png.size()), &info), D3D_OK);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
}

// The picture is copied unscaled into the top-left corner; the rest is transparent black.
TEST_F(D3DX9, TexturesHoldThePictureUnscaled) {
    std::vector<uint32_t> picture = gradient(5, 3);
    std::vector<unsigned char> png = PngFixture::Encode(picture, 5, 3);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(create(png, 5, 3, &t), D3D_OK);
    EXPECT_EQ(readTexture(t), picture);
    t->Release();

    ASSERT_EQ(create(png, 8, 4, &t), D3D_OK);
    std::vector<uint32_t> padded = readTexture(t);
    // The picture is indexed with its own width of 5, the texture with 8. Of the 32 texels, 15
    // come from the picture and 17 must be 0.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(padded[y * 8 + x], x < 5 && y < 3 ? picture[y * 5 + x] : 0u) << x << "," << y;
    t->Release();

    // D3DX_DEFAULT rounds up to powers of two.
    ASSERT_EQ(create(png, D3DX_DEFAULT, D3DX_DEFAULT, &t), D3D_OK);
    D3DSURFACE_DESC d;
    t->GetLevelDesc(0, &d);
    // 5 rounds up to 8 and 3 rounds up to 4.
    EXPECT_EQ(d.Width, 8u);
    EXPECT_EQ(d.Height, 4u);
    EXPECT_EQ(d.Pool, D3DPOOL_DEFAULT);
    t->Release();
}

// Each picture is one pixel high, so the length of the wanted pixels is also its width.
struct ExpandCase {
    const char* name;
    std::vector<unsigned char> png;
    std::vector<uint32_t> want;
};

TEST_F(D3DX9, OtherPixelFormatsExpandToArgb) {
    // Formats that carry no alpha must come out opaque: the rgb inputs have alpha 0, yet 0xFF is
    // wanted. The palette row maps indices 1, 0, 1 to entries whose alpha must survive.
    const ExpandCase cases[] = {
        {"grey",
         PngFixture::Encode({0xFF000010, 0xFF0000F0}, 2, 1, PNG_FORMAT_GRAY),
         {0xFF101010, 0xFFF0F0F0}},
        {"rgb without alpha",
         PngFixture::Encode({0x00123456, 0x00ABCDEF}, 2, 1, PNG_FORMAT_BGR),
         {0xFF123456, 0xFFABCDEF}},
        {"palette with transparency",
         PngFixture::EncodeIndexed({1, 0, 1}, {0x00000000, 0x80FF8000}, 3, 1),
         {0x80FF8000, 0x00000000, 0x80FF8000}},
    };
    for (const ExpandCase& c : cases) {
        ASSERT_FALSE(c.png.empty()) << c.name;
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(create(c.png, UINT(c.want.size()), 1, &t), D3D_OK) << c.name;
        EXPECT_EQ(readTexture(t), c.want) << c.name;
        t->Release();
    }
}

TEST_F(D3DX9, ColourKeyBecomesTransparentBlack) {
    std::vector<unsigned char> png = PngFixture::Encode({0xFFFF00FF, 0xFF00FF00}, 2, 1);
    IDirect3DTexture9* t = nullptr;
    // The key matches the first pixel, alpha included. That pixel loses its colour as well as its
    // alpha, and the green one stays as it was.
    ASSERT_EQ(create(png, 2, 1, &t, 0xFFFF00FF), D3D_OK);
    EXPECT_EQ(readTexture(t), (std::vector<uint32_t>{0, 0xFF00FF00}));
    t->Release();
}

// Every kind of damage fails with an error code and no texture; nothing crashes.
TEST_F(D3DX9, DamagedDataFails) {
    std::vector<unsigned char> good = PngFixture::Encode(gradient(16, 16), 16, 16);
    // The offsets and trims below, up to 40 bytes off the end, rely on the file being longer than
    // this.
    ASSERT_GT(good.size(), 60u);
    std::vector<unsigned char> badCrc = good;
    // Byte 29 is the first byte of the header's CRC.
    badCrc[29] ^= 0xFF;
    std::vector<unsigned char> badPixels = good;
    const char idat[] = "IDAT";
    auto at = std::search(good.begin(), good.end(), idat, idat + 4) - good.begin();
    // Starts after the four-letter chunk type and the 2-byte zlib header, and stops 20 bytes from
    // the end, ahead of the 12-byte closing chunk and the 4-byte CRC before it.
    for (size_t i = size_t(at) + 6; i < badPixels.size() - 20; ++i)
        badPixels[i] ^= 0x5A;
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        // True where the damage lies behind a valid header, so the information query succeeds.
        // Creating a texture must fail in both cases.
        bool headerReadable;
    } cases[] = {
        {"not a PNG", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8), false},
        {"header cut short", std::vector<unsigned char>(good.begin(), good.begin() + 20), false},
        {"header checksum wrong", badCrc, false},
        {"zero width", withSize(good, 0, 16), false},
        {"larger than allowed", withSize(good, 1u << 20, 1u << 20), false},
        {"pixel data cut short", std::vector<unsigned char>(good.begin(), good.end() - 40), true},
        {"pixel data damaged", badPixels, true},
        {"size larger than the pixel data", withSize(good, 16, 4000), true},
    };
    for (const Case& c : cases) {
        D3DXIMAGE_INFO info{};
        HRESULT hr = D3DXGetImageInfoFromFileInMemory(c.data.data(), UINT(c.data.size()), &info);
        EXPECT_EQ(SUCCEEDED(hr), c.headerReadable) << c.name;
        // A non-null marker that is never dereferenced. It shows that a failed creation writes
        // null to the output instead of leaving it untouched.
        IDirect3DTexture9* t = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(create(c.data, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, &t),
                  D3DXERR_INVALIDDATA)
            << c.name;
        EXPECT_EQ(t, nullptr) << c.name;
    }
    D3DXIMAGE_INFO info;
    // An empty buffer counts as a bad call, not as bad data, and so has its own error code.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(good.data(), 0, &info), D3DERR_INVALIDCALL);
    // A failed creation leaves no default-pool texture behind to hold up a reset.
    buffer->Release();
    buffer = nullptr;
    D3DPRESENT_PARAMETERS p = WindowedParameters(window);
    // Reset fails while default-pool resources are alive, which makes it a leak check over all the
    // rows above.
    EXPECT_EQ(device->Reset(&p), D3D_OK);
}

TEST(D3DX9Matrix, LookAtIsTheLeftHandedView) {
    D3DXVECTOR3 eye(1, 2, -10), at(1, 2, 0), up(0, 1, 0);
    D3DXMATRIX m;
    EXPECT_EQ(D3DXMatrixLookAtLH(&m, &eye, &at, &up), &m);
    // Looking along +z from (1, 2, -10): a translation only.
    const float want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, 10, 1};
    // Reads the matrix row by row from its first element. The translation sits in the last row and
    // is the negated eye position along each view axis: -1, -2 and 10.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ((&m._11)[i], want[i]) << i;

    // Looking down -y from above with +z as up: world +x stays right, +z becomes screen up.
    D3DXVECTOR3 eye2(0, 10, 0), at2(0, 0, 0), up2(0, 0, 1);
    D3DXMatrixLookAtLH(&m, &eye2, &at2, &up2);
    EXPECT_FLOAT_EQ(m._11, 1);  // world x -> view x
    EXPECT_FLOAT_EQ(m._32, 1);  // world z -> view y
    EXPECT_FLOAT_EQ(m._23, -1); // world y -> view -z (depth grows downward)
    // The world origin lies 10 units in front of the eye.
    EXPECT_FLOAT_EQ(m._43, 10);
}

TEST(D3DX9Matrix, PerspectiveMapsNearAndFarToZeroAndOne) {
    D3DXMATRIX m;
    float fov = 3.14159265f / 2.0f, aspect = 2.0f, zn = 1.0f, zf = 100.0f;
    EXPECT_EQ(D3DXMatrixPerspectiveFovLH(&m, fov, aspect, zn, zf), &m);
    // Half of the 90 degree field of view is 45 degrees, whose cotangent is 1. Dividing by the
    // aspect of 2 gives 0.5 for x.
    EXPECT_NEAR(m._22, 1.0f, 1e-6f);
    EXPECT_NEAR(m._11, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(m._34, 1.0f);
    EXPECT_FLOAT_EQ(m._44, 0.0f);
    for (float z : {zn, zf}) {
        // Transforms a point on the view axis. The depth scale is 100/99 and the offset -100/99,
        // so z = 1 gives 0 / 1 = 0 and z = 100 gives 100 / 100 = 1.
        float clipZ = z * m._33 + m._43, clipW = z * m._34;
        EXPECT_NEAR(clipZ / clipW, z == zn ? 0.0f : 1.0f, 1e-6f);
    }
}

} // namespace
