// D3DX 9: image information and textures from PNG files in memory, and the camera matrices.
#pragma once

#include "d3d9.h"

// Declares helpers that turn an image file held in memory into a texture and build the matrices
// for the device's SetTransform. A caller can read the image's size first and then create the
// texture from the same bytes.
#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DX_FROM_FILE ((UINT)-3)
#define D3DFMT_FROM_FILE ((D3DFORMAT)-3)

// These are numbers, not separate bits: LINEAR is 3, which equals NONE | POINT, so compare the
// whole value.
#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)

#define MAKE_DDHRESULT(code) ((HRESULT)(0x88760000u | (code)))
#define D3DXERR_INVALIDDATA MAKE_DDHRESULT(2905)

typedef enum _D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    // Forces the enum to 32 bits; it is no file format.
    D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    DWORD ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

struct D3DXVECTOR3 {
    // Still yields a zero vector, because the members carry their own initialisers.
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x, float y, float z) : x(x), y(y), z(z) {}
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Adds no members, so a pointer to it passes wherever a D3DMATRIX pointer is expected.
struct D3DXMATRIX : D3DMATRIX {};

typedef struct tagPALETTEENTRY PALETTEENTRY;

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);

// The caller owns the texture returned through the last argument and must Release it. In D3DX a
// colorKey of 0 turns colour keying off.
HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(
    IDirect3DDevice9* device, const void* data, UINT size, UINT width, UINT height, UINT mipLevels,
    DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
    D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette, IDirect3DTexture9** texture);

// Left-handed, row vectors: the eye looks along +z of the result.
D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                      const D3DXVECTOR3* at, const D3DXVECTOR3* up);
// Left-handed, depth 0 at zn and 1 at zf.
D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn,
                                              float zf);
