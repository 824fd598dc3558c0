// The per-frame vertex sinks of the drawing contexts: they copy and tint the vertices they are
// given, merge runs with the same texture and blend into one batch, and draw all batches with a
// handful of device calls when flushed. A sink's life brackets the frame's scene.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "framework/core/Noncopyable.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

class Graphics2D;
class Graphics3D;

// Pre-transformed (FVF XYZRHW | DIFFUSE | TEX1). No member initialisers: the sinks hold
// thousands of them and are made every frame.
struct Vertex2D {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 28);

// Transformed by the camera (FVF XYZ | DIFFUSE | TEX1).
struct Vertex3D {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(Vertex3D) == 24);

// One draw call's worth of primitives.
struct VertexBatch {
    int32_t primitiveCount;
    int32_t primitiveType;
    // Empty: untextured.
    Ptr<IDirect3DTexture9> texture;
    int32_t blend;
};

// a ⊗ c: the byte-wise product used for tinting, with exact results for 0 and 255.
D3DCOLOR MultiplyColor(D3DCOLOR a, D3DCOLOR c);

// Vertices used by `count` primitives of `type` (lists 3 each, strips and fans count + 2).
constexpr uint32_t VerticesOf(D3DPRIMITIVETYPE type, uint32_t count) {
    return type == D3DPT_TRIANGLELIST ? 3 * count : count + 2;
}

class VertexAccepter;
class VertexAccepter3D;

// Told of every vertex list a sink accepts, as it was handed over (before tinting and batching).
// Null in the game; draw tests install a recorder.
class AcceptObserver {
public:
    virtual ~AcceptObserver() = default;
    virtual void Accepted(const VertexAccepter& sink, const Ptr<IDirect3DTexture9>& texture,
                          const Vertex2D* vertices, D3DPRIMITIVETYPE type, uint32_t count) = 0;
    virtual void Accepted(const VertexAccepter3D& sink, const Ptr<IDirect3DTexture9>& texture,
                          const Vertex3D* vertices, D3DPRIMITIVETYPE type, uint32_t count) = 0;
};

extern AcceptObserver* acceptObserver;

template <class V, class G, uint32_t N> class _VertexAccepterBase : public Noncopyable {
public:
    static constexpr uint32_t kCapacity = N;
    static constexpr uint32_t kBatchCapacity = N / 3;

    virtual ~_VertexAccepterBase();
    void Accept(const Ptr<IDirect3DTexture9>& texture, const V* vertices, D3DPRIMITIVETYPE type,
                uint32_t count);
    void Flush();

    Ptr<IDirect3DVertexBuffer9> vertexBuffer;
    V vertices[N];
    uint32_t vertexCount = 0;
    VertexBatch batches[N / 3];
    int32_t batchCount = 0;
    // Set around one draw by images that colour what they draw.
    D3DCOLOR tint = 0xFFFFFFFF;
    int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    G* owner;
    Ptr<IDirect3DDevice9> device;

protected:
    _VertexAccepterBase(Ptr<IDirect3DVertexBuffer9> vertexBuffer, G* owner);
    // Binds the stream and sends the state this sink's vertices need; first step of a flush.
    virtual void Setup() = 0;

private:
    void acceptList(const Ptr<IDirect3DTexture9>& texture, const V* source, D3DPRIMITIVETYPE type,
                    uint32_t count);
    bool tryJoinLast(IDirect3DTexture9* texture, const V* source, D3DPRIMITIVETYPE type,
                     uint32_t count, uint32_t n);
    void append(const V* source, uint32_t n);
    void appendQuadAsList(const V* quad);
    // Turns the last batch, a quad, into a list of two triangles.
    void lastQuadToList();
    void tintLast(uint32_t n);
    void drawBatches();
};

class VertexAccepter final : public _VertexAccepterBase<Vertex2D, Graphics2D, 16384> {
public:
    VertexAccepter(Ptr<IDirect3DVertexBuffer9> vertexBuffer, Graphics2D* owner);

protected:
    void Setup() override;
};

class VertexAccepter3D final : public _VertexAccepterBase<Vertex3D, Graphics3D, 1024> {
public:
    VertexAccepter3D(Ptr<IDirect3DVertexBuffer9> vertexBuffer, Graphics3D* owner);

    // The camera; a change marks its matrix to be sent at the next flush.
    float targetX = 0.0f, targetY = 0.0f, targetZ = 0.0f;
    float eyeX = 0.0f, eyeY = 0.0f, eyeZ = -10.0f;
    float upX = 0.0f, upY = 1.0f, upZ = 0.0f;
    bool viewDirty = true;
    // Radians.
    float fieldOfView = 0.785398f;
    // 0: the viewport's width over its height.
    float aspect = 0.0f;
    float nearZ = 1.0f, farZ = 1000.0f;
    bool projectionDirty = true;
    DWORD textureAddress = D3DTADDRESS_BORDER;

protected:
    void Setup() override;
};

} // namespace Vesk::Game
