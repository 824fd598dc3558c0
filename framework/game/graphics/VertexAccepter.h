// The per-frame vertex sinks of the drawing contexts. Batching is not built yet: Flush draws
// nothing. The sink's life brackets the frame's scene (the last one to die ends it).
#pragma once

#include <d3d9.h>

#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

class VertexAccepter : public Noncopyable {
public:
    explicit VertexAccepter(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    ~VertexAccepter();
    void Flush();

    Ptr<IDirect3DVertexBuffer9> vertexBuffer;
    Ptr<IDirect3DDevice9> device;
};

class VertexAccepter3D : public Noncopyable {
public:
    explicit VertexAccepter3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    ~VertexAccepter3D();
    void Flush();

    Ptr<IDirect3DVertexBuffer9> vertexBuffer;
    Ptr<IDirect3DDevice9> device;
    // Set again after every 3D panel: the next flush sends both matrices.
    bool viewDirty = true;
    bool projectionDirty = true;
};

} // namespace Vesk::Game
