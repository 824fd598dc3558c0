// The 3D drawing context of one frame: a sink with its camera, blend mode and colour.
#pragma once

#include <memory>

#include "Graphics2D.h"
#include "VertexAccepter.h"

namespace Vesk::Game {

class Graphics3D {
public:
    explicit Graphics3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    ~Graphics3D();

    // Each setter that changes its value first draws what was accepted under the old one.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetCameraPosition(float x, float y, float z);
    void SetCameraTarget(float x, float y, float z);
    void SetCameraUp(float x, float y, float z);
    // Vertical, in radians.
    void SetFieldOfView(float fieldOfView);
    void SetDepthRange(float nearZ, float farZ);
    // D3DTEXTUREADDRESS for U and V of the textures drawn in 3D.
    void SetTextureAddress(DWORD mode);
    VertexAccepter3D* GetAccepter() const { return accepter.get(); }

    int32_t blend = kBlendAlpha; // the modes of the 2D context
    D3DCOLOR colour = 0xFFFFFFFF;
    std::unique_ptr<VertexAccepter3D> accepter;
};

} // namespace Vesk::Game
