// The 3D drawing context of one frame: a sink with its camera, blend mode and colour.
#pragma once

#include <memory>

#include "VertexAccepter.h"

namespace Vesk::Game {

class Graphics3D {
public:
    explicit Graphics3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    ~Graphics3D();

    int32_t blend = 1;
    D3DCOLOR colour = 0xFFFFFFFF;
    std::unique_ptr<VertexAccepter3D> accepter;
};

} // namespace Vesk::Game
