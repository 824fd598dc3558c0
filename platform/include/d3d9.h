// Direct3D 9: the factory, the device and its resources, over OpenGL.
#pragma once

#include "d3d9caps.h"
#include "d3d9types.h"
#include "unknwn.h"

// Declares the abstract interfaces through which a program draws. Control starts at
// Direct3DCreate9, whose object lists display modes and creates the device; the device then
// creates the vertex buffers and textures. States, textures, transforms and the stream source are
// set on the device and stay in force for later DrawPrimitive calls, which belong between
// BeginScene and EndScene, with Present showing the result. Objects are counted through IUnknown
// and given up with Release.
#define D3D_SDK_VERSION 32
#define D3DADAPTER_DEFAULT 0

#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

#define D3D_OK S_OK
// The top bit makes the value negative as an HRESULT, so FAILED catches it: code 2152 is 0x868 and
// gives 0x88760868.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (code)))
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
// In Direct3D 9 a lost device cannot be reset yet; D3DERR_DEVICENOTRESET from TestCooperativeLevel
// tells the caller that Reset may now be tried.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)

// Left incomplete, since Present takes only a pointer to it.
typedef struct _RGNDATA RGNDATA;
struct IDirect3DDevice9;

struct IDirect3DVertexBuffer9 : IUnknown {
    // The pointer handed out is good only until Unlock, which must come before the buffer is drawn
    // from.
    STDMETHOD(Lock)(UINT offset, UINT size, void** data, DWORD flags) = 0;
    STDMETHOD(Unlock)() = 0;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, which
    // leaves Release as the way to let go.
    ~IDirect3DVertexBuffer9() = default;
};

struct IDirect3DBaseTexture9 : IUnknown {
    STDMETHOD_(DWORD, GetLevelCount)() = 0;

protected:
    ~IDirect3DBaseTexture9() = default;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    STDMETHOD(GetLevelDesc)(UINT level, D3DSURFACE_DESC* desc) = 0;
    // Rows lie Pitch bytes apart, which can be more than the width times the texel size, so step
    // by Pitch when copying.
    STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
    STDMETHOD(UnlockRect)(UINT level) = 0;

protected:
    ~IDirect3DTexture9() = default;
};

struct IDirect3D9 : IUnknown {
    STDMETHOD_(UINT, GetAdapterModeCount)(UINT adapter, D3DFORMAT format) = 0;
    // Modes are numbered from 0 to one less than GetAdapterModeCount gives for the same format.
    STDMETHOD(EnumAdapterModes)
    (UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
    STDMETHOD(CreateDevice)
    (UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
     D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;

protected:
    ~IDirect3D9() = default;
};

struct IDirect3DDevice9 : IUnknown {
    STDMETHOD(TestCooperativeLevel)() = 0;
    STDMETHOD(GetDeviceCaps)(D3DCAPS9* caps) = 0;
    // Direct3D 9 wants resources of the default pool released before this call, and device states
    // set again after it.
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* parameters) = 0;
    STDMETHOD(Present)
    (const RECT* sourceRect, const RECT* destRect, HWND destWindow, const RGNDATA* dirtyRegion) = 0;
    STDMETHOD(GetRasterStatus)(UINT swapChain, D3DRASTER_STATUS* status) = 0;
    STDMETHOD(CreateVertexBuffer)
    (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
     HANDLE* sharedHandle) = 0;
    STDMETHOD(CreateTexture)
    (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
     IDirect3DTexture9** texture, HANDLE* sharedHandle) = 0;
    STDMETHOD(BeginScene)() = 0;
    STDMETHOD(EndScene)() = 0;
    // A count of 0 with null rects clears the whole viewport.
    STDMETHOD(Clear)
    (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    STDMETHOD(SetViewport)(const D3DVIEWPORT9* viewport) = 0;
    STDMETHOD(GetViewport)(D3DVIEWPORT9* viewport) = 0;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) = 0;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    STDMETHOD(SetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    STDMETHOD(GetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    STDMETHOD(GetTexture)(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    // Counts primitives, not vertices: two triangles take 6 vertices as a list but 4 as a strip.
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    STDMETHOD(SetFVF)(DWORD fvf) = 0;
    // The stride is the size of one vertex in bytes and has to agree with the layout given to
    // SetFVF.
    STDMETHOD(SetStreamSource)
    (UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;

protected:
    ~IDirect3DDevice9() = default;
};

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion);
