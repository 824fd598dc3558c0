// The Direct3D 9 device: creation from the Frame's settings, the two vertex buffers of all
// drawing, the scene and stream state the batching relies on, and the lost-device path.
#pragma once

#include <d3d9.h>

#include <list>

#include "framework/core/Ptr.h"

namespace Vesk::Game {

class DeviceLostListener;
class Graphics2D;
class Graphics3D;

constexpr DWORD kFvf2D = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kFvf3D = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kVertexSize2D = 28;
constexpr UINT kVertexSize3D = 24;
constexpr UINT kVertexCount2D = 16384;
constexpr UINT kVertexCount3D = 1024;

class Graphics {
public:
    static Graphics* GetInstance();

    void Initialize(bool extended, Ptr<IDirect3D9> direct3D);
    Ptr<IDirect3DDevice9> GetDevice() const { return device; }
    void BeginScene();
    void SetStreamMode(bool threeD);
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // The caller deletes the context at the end of the frame.
    Graphics2D* CreateGraphics2D();
    Graphics3D* CreateGraphics3D();
    void OnDeviceLost();
    void Restore();
    // Called by each context's sink when it dies: the last one ends the scene.
    void ContextDestroyed();

    bool initialized = false;
    Ptr<IDirect3DDevice9> device;
    Ptr<IDirect3DVertexBuffer9> vertexBuffer2D;
    Ptr<IDirect3DVertexBuffer9> vertexBuffer3D;
    D3DCAPS9 caps{};
    int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    DWORD samplerAddress = D3DTADDRESS_BORDER;
    int32_t openContexts = 0;
    bool sceneOpen = false;
    bool streamMode3D = false;
    bool deviceLost = false;
    std::list<DeviceLostListener*> lostListeners;

private:
    Graphics();
    ~Graphics();
    void createVertexBuffers();
    void setDefaultStates();
};

} // namespace Vesk::Game
