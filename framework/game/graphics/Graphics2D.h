// The 2D drawing context of one frame: a sink with the current blend mode and colour.
#pragma once

#include <memory>

#include "VertexAccepter.h"

namespace Vesk::Game {

class Graphics2D {
public:
    explicit Graphics2D(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    // The sink flushes what is left, then its end may close the scene.
    ~Graphics2D();

    int32_t blend = 1;
    D3DCOLOR colour = 0xFFFFFFFF;
    std::unique_ptr<VertexAccepter> accepter;
};

} // namespace Vesk::Game
