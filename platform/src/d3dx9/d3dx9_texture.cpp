// Image information and textures made from PNG files held in memory.
#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/fail.h"
#include "d3dx9_png.h"

namespace {

// 100 gives 128, 64 stays 64 and 0 gives 1. Image sides are at most kMaxPngSide, so the shift
// cannot overflow.
UINT nextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// 0 and D3DX_DEFAULT round the file's size up to a power of two, as D3DX does.
UINT textureSide(UINT asked, UINT image) {
    if (asked == 0 || asked == D3DX_DEFAULT) return nextPowerOfTwo(image);
    if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return image;
    return asked;
}

// Describes the picture in the file, not the texture made from it, whose size and format may
// differ.
void fillInfo(const d3dx9::PngHeader& header, D3DXIMAGE_INFO* info) {
    *info = D3DXIMAGE_INFO{
        header.width,     header.height, 1, 1, header.alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
        D3DRTYPE_TEXTURE, D3DXIFF_PNG};
}

// The picture goes unscaled into the top-left corner; the rest of the texture is transparent
// black. A colour key turns its exact colour transparent black too.
HRESULT upload(IDirect3DTexture9* texture, const std::vector<uint32_t>& pixels,
               const d3dx9::PngHeader& header, UINT width, UINT height, D3DCOLOR colorKey) {
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    // Copies only the overlap: a 300 x 200 picture in a 256 x 256 texture gives 256 columns and
    // 200 rows, and the last 56 rows are just cleared.
    UINT columns = std::min(width, header.width), rows = std::min(height, header.height);
    for (UINT y = 0; y < height; ++y) {
        // Steps by the pitch the lock returned, as the driver of the texture decides the row
        // length.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(locked.pBits) +
                                                size_t(y) * UINT(locked.Pitch));
        std::fill(row, row + width, 0u);
        if (y >= rows) continue;
        const uint32_t* source = &pixels[size_t(y) * header.width];
        // A key of 0 switches keying off. Alpha takes part in the comparison, so 0xFFFF00FF
        // matches opaque magenta and 0x00FF00FF does not.
        for (UINT x = 0; x < columns; ++x)
            row[x] = colorKey && source[x] == colorKey ? 0u : source[x];
    }
    return texture->UnlockRect(0);
}

} // namespace

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
    if (!data || size == 0 || !info)
        return platform::Fail("d3dx9", "D3DXGetImageInfoFromFileInMemory", "arguments",
                              D3DERR_INVALIDCALL);
    d3dx9::PngHeader header;
    if (!d3dx9::ReadPngHeader(data, size, &header))
        return platform::Fail("d3dx9", "D3DXGetImageInfoFromFileInMemory", "not a PNG",
                              D3DXERR_INVALIDDATA);
    fillInfo(header, info);
    return D3D_OK;
}

// One level; scaling filters are not offered, so the texture either has the picture's size or
// takes it unfiltered (cut or padded).
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                                   UINT size, UINT width, UINT height,
                                                   UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                   D3DPOOL pool, DWORD filter, DWORD,
                                                   D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                                   PALETTEENTRY*, IDirect3DTexture9** texture) {
    const char* api = "D3DXCreateTextureFromFileInMemoryEx";
    if (!texture) return platform::Fail("d3dx9", api, "no output", D3DERR_INVALIDCALL);
    *texture = nullptr;
    if (!device || !data || size == 0)
        return platform::Fail("d3dx9", api, "arguments", D3DERR_INVALIDCALL);
    d3dx9::PngHeader header;
    if (!d3dx9::ReadPngHeader(data, size, &header))
        return platform::Fail("d3dx9", api, "not a PNG", D3DXERR_INVALIDDATA);
    UINT w = textureSide(width, header.width), h = textureSide(height, header.height);
    // The default counts as a scaling filter, so the next check refuses it whenever the size
    // changes. A 100 x 60 picture with default sides asks for 128 x 64 and fails unless the caller
    // passes D3DX_FILTER_NONE.
    if (filter == D3DX_DEFAULT) filter = D3DX_FILTER_TRIANGLE;
    // The low byte holds the filter kind; flags above it, such as dithering, do not affect the
    // decision.
    if ((filter & 0xFF) != D3DX_FILTER_NONE && (w != header.width || h != header.height))
        return platform::Fail("d3dx9", api, "scaling filters are not offered", D3DERR_NOTAVAILABLE);
    // Only these two markers become one level; an explicit count goes to CreateTexture as given.
    if (mipLevels == D3DX_DEFAULT || mipLevels == D3DX_FROM_FILE) mipLevels = 1;
    if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE) format = D3DFMT_A8R8G8B8;
    // The side limit checked by ReadPngHeader bounds this at 16384 * 16384 * 4 bytes, 1 GiB.
    std::vector<uint32_t> pixels(size_t(header.width) * header.height);
    // Decoding comes before CreateTexture, so damaged data leaves no texture to release.
    if (!d3dx9::DecodePng(data, size, header, pixels.data()))
        return platform::Fail("d3dx9", api, "damaged PNG data", D3DXERR_INVALIDDATA);
    IDirect3DTexture9* made = nullptr;
    HRESULT hr = device->CreateTexture(w, h, mipLevels, usage, format, pool, &made, nullptr);
    if (FAILED(hr)) return hr;
    hr = upload(made, pixels, header, w, h, colorKey);
    if (FAILED(hr)) {
        // The caller has not been given the texture yet, so this reference is ours to drop.
        made->Release();
        return hr;
    }
    // Filled on success only; after a failure srcInfo keeps what the caller had in it.
    if (srcInfo) fillInfo(header, srcInfo);
    *texture = made;
    return D3D_OK;
}
