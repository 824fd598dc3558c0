/*
 * Collects vertices in memory and draws them in batches, for 2D and 3D alike. Accept hands a list
 * to acceptList, which joins it to the last batch or opens a new one, copying the vertices and
 * tinting the copies. Flush opens the scene if needed, lets Setup bind the stream and send state,
 * copies everything into the vertex buffer and issues one draw call per batch. It runs when the
 * sink has no room, when a context changes flush-time state, and before the context dies. The
 * stream, viewport and address mode last sent are tracked in the Graphics singleton, which both
 * kinds of sink share.
 */
#include "VertexAccepter.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Graphics.h"
#include "Graphics2D.h"
#include "Graphics3D.h"
#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"

namespace Vesk::Game {
namespace {

// Render states every sink sets when it is made.
void setSinkStates(IDirect3DDevice9* device) {
    // drawBatches takes alpha blending as already set, so a new sink must establish it here.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Source and destination factors of the modes, from kBlendAlpha on; any other changes nothing.
void setBlend(IDirect3DDevice9* device, int32_t blend) {
    // Indexed by blend - 1: kBlendMultiply, 4, picks row 3, zero and source colour, which scales
    // the target by the source.
    static const DWORD kFactors[4][2] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                         {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                         {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                                         {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
    if (blend < kBlendAlpha || blend > kBlendMultiply) return;
    device->SetRenderState(D3DRS_SRCBLEND, kFactors[blend - kBlendAlpha][0]);
    device->SetRenderState(D3DRS_DESTBLEND, kFactors[blend - kBlendAlpha][1]);
}

// Stage 0 modulates the texture by the vertex colour, or passes the vertex colour through.
bool setTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture) {
    if (FAILED(device->SetTexture(0, texture))) return false;
    struct Stage {
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    };
    static const Stage kTextured[] = {
        {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLOROP, D3DTOP_MODULATE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}};
    static const Stage kUntextured[] = {{D3DTSS_COLORARG1, D3DTA_DIFFUSE},
                                        {D3DTSS_COLOROP, D3DTOP_SELECTARG1},
                                        {D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
                                        {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}};
    if (texture) {
        for (const Stage& s : kTextured)
            if (FAILED(device->SetTextureStageState(0, s.type, s.value))) return false;
    } else {
        for (const Stage& s : kUntextured)
            if (FAILED(device->SetTextureStageState(0, s.type, s.value))) return false;
    }
    return true;
}

uint8_t byteOf(D3DCOLOR c, int shift) {
    return uint8_t(c >> shift);
}

} // namespace

D3DCOLOR MultiplyColor(D3DCOLOR a, D3DCOLOR c) {
    if (c == 0xFFFFFFFF) return a;
    if (a == 0xFFFFFFFF) return c;
    D3DCOLOR result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t x = byteOf(a, shift), y = byteOf(c, shift), r;
        // 255 must keep the other byte exactly: 255 * 255 >> 8 would give 254, darkening with each
        // tint. Other products round down, as 128 * 128 >> 8 = 64 and 200 * 100 >> 8 = 78.
        if (y == 255)
            r = x;
        else if (x == 0)
            r = 0;
        else if (x == 255 || y == 0)
            r = y;
        else
            r = (x * y) >> 8;
        result |= r << shift;
    }
    return result;
}

template <class V, class G, uint32_t N>
_VertexAccepterBase<V, G, N>::_VertexAccepterBase(Ptr<IDirect3DVertexBuffer9> buffer, G* owner)
    : vertexBuffer(std::move(buffer)), owner(owner), device(Graphics::GetInstance()->GetDevice()) {
    setSinkStates(device.Get());
    Frame* frame = Frame::GetInstance();
    viewportWidth = frame->logicalWidth;
    viewportHeight = frame->logicalHeight;
}

// Does not flush: Setup is pure virtual here and the derived sink is already gone, so the owner
// flushes in its own destructor. ContextDestroyed may then end the scene.
template <class V, class G, uint32_t N> _VertexAccepterBase<V, G, N>::~_VertexAccepterBase() {
    Graphics::GetInstance()->ContextDestroyed();
}

AcceptObserver* acceptObserver = nullptr;

template <class V, class G, uint32_t N>
void _VertexAccepterBase<V, G, N>::Accept(const Ptr<IDirect3DTexture9>& texture, const V* source,
                                          D3DPRIMITIVETYPE type, uint32_t count) {
    if (count == 0) return;
    if (acceptObserver) {
        using Sink =
            std::conditional_t<std::is_same_v<V, Vertex2D>, VertexAccepter, VertexAccepter3D>;
        // Reported before splitting, so an oversized list is seen once and whole.
        acceptObserver->Accepted(static_cast<const Sink&>(*this), texture, source, type, count);
    }
    acceptList(texture, source, type, count);
}

template <class V, class G, uint32_t N>
void _VertexAccepterBase<V, G, N>::acceptList(const Ptr<IDirect3DTexture9>& texture,
                                              const V* source, D3DPRIMITIVETYPE type,
                                              uint32_t count) {
    // One triangle takes the same three vertices in a strip or fan, and only as a list can it join
    // its neighbours.
    if (count == 1) type = D3DPT_TRIANGLELIST;
    uint32_t n = VerticesOf(type, count);
    if (n > N) {
        // More than a whole sink holds: lists go in pieces; a strip that long cannot be cut.
        if (type != D3DPT_TRIANGLELIST) return;
        // Pieces are whole triangles: with N = 1024, 1000 triangles go as 341, 341 and 318.
        for (uint32_t done = 0; done < count; done += N / 3)
            acceptList(texture, source + 3 * done, type, std::min(N / 3, count - done));
        return;
    }
    // Each batch has at least three vertices, so N / 3 batch slots are enough. After a flush
    // nothing is left to join and a new batch opens.
    if (vertexCount + n > N || batchCount == int32_t(kBatchCapacity)) Flush();
    if (tryJoinLast(texture.Get(), source, type, count, n)) return;
    VertexBatch& batch = batches[batchCount++];
    batch.primitiveCount = int32_t(count);
    batch.primitiveType = type;
    batch.texture = texture;
    batch.blend = owner->blend;
    append(source, n);
    tintLast(n);
}

// Only the last batch is ever extended; quads become lists so that runs of sprites merge.
template <class V, class G, uint32_t N>
bool _VertexAccepterBase<V, G, N>::tryJoinLast(IDirect3DTexture9* texture, const V* source,
                                               D3DPRIMITIVETYPE type, uint32_t count, uint32_t n) {
    if (batchCount == 0) return false;
    VertexBatch& last = batches[batchCount - 1];
    // Colour and tint are not compared, as they are already in the vertices; viewport and camera
    // changes flush first, so no batch spans them.
    if (last.texture.Get() != texture || last.blend != owner->blend) return false;
    bool newList = type == D3DPT_TRIANGLELIST, lastList = last.primitiveType == D3DPT_TRIANGLELIST;
    bool newQuad = type == D3DPT_TRIANGLESTRIP && count == 2;
    bool lastQuad = last.primitiveType == D3DPT_TRIANGLESTRIP && last.primitiveCount == 2;
    if (newList && lastList) {
        last.primitiveCount += int32_t(count);
        append(source, n);
        tintLast(n);
        return true;
    }
    if (vertexCount + n + 2 <= N && newQuad && lastList) {
        last.primitiveCount += 2;
        appendQuadAsList(source);
        tintLast(6);
        return true;
    }
    if (vertexCount + n + 2 <= N && newList && lastQuad) {
        lastQuadToList();
        last.primitiveCount = int32_t(count) + 2;
        append(source, n);
        tintLast(n);
        return true;
    }
    // Both quads grow by 2 as lists: vertexCount goes from 4 to 12, which is 4 + n + 4. Without
    // room the new quad stays a strip in its own batch.
    if (vertexCount + n + 4 <= N && newQuad && lastQuad) {
        lastQuadToList();
        last.primitiveCount = 4;
        appendQuadAsList(source);
        // Only the new six: the old quad was tinted when it came in.
        tintLast(6);
        return true;
    }
    return false;
}

template <class V, class G, uint32_t N>
void _VertexAccepterBase<V, G, N>::append(const V* source, uint32_t n) {
    std::memcpy(&vertices[vertexCount], source, n * sizeof(V));
    vertexCount += n;
}

// (q0, q1, q2, q3) as (q0, q1, q2), (q3, q2, q1): the strip's two triangles.
template <class V, class G, uint32_t N>
void _VertexAccepterBase<V, G, N>::appendQuadAsList(const V* quad) {
    V* out = &vertices[vertexCount];
    out[0] = quad[0], out[1] = quad[1], out[2] = quad[2];
    out[3] = quad[3], out[4] = quad[2], out[5] = quad[1];
    vertexCount += 6;
}

template <class V, class G, uint32_t N> void _VertexAccepterBase<V, G, N>::lastQuadToList() {
    V* end = &vertices[vertexCount];
    // The quad ends the array, so end[-4] to end[-1] are q0 to q3; adding q2 and q1 gives q0, q1,
    // q2, q3, q2, q1. This must run before anything else is appended.
    end[0] = end[-2];
    end[1] = end[-3];
    vertexCount += 2;
    VertexBatch& last = batches[batchCount - 1];
    last.primitiveType = D3DPT_TRIANGLELIST;
    last.primitiveCount = 2;
}

template <class V, class G, uint32_t N> void _VertexAccepterBase<V, G, N>::tintLast(uint32_t n) {
    D3DCOLOR colour = owner->colour;
    if (colour == 0xFFFFFFFF && tint == 0xFFFFFFFF) return;
    D3DCOLOR m = MultiplyColor(tint, colour);
    for (V* v = &vertices[vertexCount - n]; v != &vertices[vertexCount]; ++v)
        v->diffuse = MultiplyColor(v->diffuse, m);
}

template <class V, class G, uint32_t N> void _VertexAccepterBase<V, G, N>::Flush() {
    // An empty sink returns before Setup, leaving the dirty flags set. Past here vertexCount is at
    // least 3, so the lock size is never 0, which Direct3D would take as the whole buffer.
    if (batchCount == 0) return;
    Graphics* graphics = Graphics::GetInstance();
    // Must precede Setup: opening a scene binds the stream for the cached mode, which Setup may
    // then change.
    graphics->BeginScene();
    Setup();
    graphics->SetViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    void* data = nullptr;
    bool locked =
        vertexBuffer && SUCCEEDED(vertexBuffer->Lock(0, vertexCount * sizeof(V), &data, 0)) && data;
    if (!locked) {
        ErrorCallback(L"頂点バッファのロックに失敗しました。");
    } else {
        std::memcpy(data, vertices, vertexCount * sizeof(V));
        if (FAILED(vertexBuffer->Unlock()))
            ErrorCallback(L"頂点バッファのロック解除に失敗しました。");
        else
            drawBatches();
    }
    // Emptied even after a failure, so those vertices are dropped rather than drawn later.
    vertexCount = 0;
    batchCount = 0;
}

// The first batch always sets the texture and its stage states: the device's stage may hold
// anything from earlier drawing.
template <class V, class G, uint32_t N> void _VertexAccepterBase<V, G, N>::drawBatches() {
    IDirect3DDevice9* d = device.Get();
    IDirect3DTexture9* current = nullptr;
    // Matches the factors set by setSinkStates and put back at the end of this method, so alpha
    // batches at the front send nothing.
    int32_t currentBlend = kBlendAlpha;
    uint32_t start = 0;
    for (int32_t i = 0; i < batchCount; ++i) {
        const VertexBatch& batch = batches[i];
        if (i == 0 || batch.texture.Get() != current) {
            current = batch.texture.Get();
            if (!setTexture(d, current)) return ErrorCallback(L"テクスチャの設定に失敗しました。");
        }
        if (batch.blend != currentBlend) {
            currentBlend = batch.blend;
            setBlend(d, currentBlend);
        }
        auto type = D3DPRIMITIVETYPE(batch.primitiveType);
        if (FAILED(d->DrawPrimitive(type, start, UINT(batch.primitiveCount))))
            return ErrorCallback(L"描画処理に失敗しました。");
        // A list of 2 triangles and then a strip of 2 start at 0 and 6, and the next batch at 10.
        start += VerticesOf(type, uint32_t(batch.primitiveCount));
    }
    if (current && FAILED(d->SetTexture(0, nullptr)))
        ErrorCallback(L"テクスチャの設定に失敗しました。");
    if (currentBlend != kBlendAlpha) setBlend(d, kBlendAlpha);
}

VertexAccepter::VertexAccepter(Ptr<IDirect3DVertexBuffer9> buffer, Graphics2D* owner)
    : _VertexAccepterBase(std::move(buffer), owner) {}

void VertexAccepter::Setup() {
    // Does nothing while 2D is bound; otherwise it also restores border addressing and turns fog
    // off.
    Graphics::GetInstance()->SetStreamMode(false);
}

VertexAccepter3D::VertexAccepter3D(Ptr<IDirect3DVertexBuffer9> buffer, Graphics3D* owner)
    : _VertexAccepterBase(std::move(buffer), owner) {}

// The 3D sink sets its own sampler address mode and leaves fog to the scene code.
void VertexAccepter3D::Setup() {
    Graphics* graphics = Graphics::GetInstance();
    IDirect3DDevice9* d = device.Get();
    // Shares the cache flag with Graphics::SetStreamMode, so a 2D flush after this one rebinds its
    // own buffer and format.
    if (!graphics->streamMode3D) {
        graphics->streamMode3D = true;
        if (FAILED(d->SetStreamSource(0, vertexBuffer.Get(), 0, sizeof(Vertex3D))))
            return ErrorCallback(L"ストリームソースの設定に失敗しました。");
        if (FAILED(d->SetFVF(kFvf3D))) return ErrorCallback(L"FVFの設定に失敗しました。");
    }
    // Checked on its own, as the mode can change while the stream stays 3D.
    if (textureAddress != graphics->samplerAddress) {
        graphics->samplerAddress = textureAddress;
        d->SetSamplerState(0, D3DSAMP_ADDRESSU, textureAddress);
        d->SetSamplerState(0, D3DSAMP_ADDRESSV, textureAddress);
    }
    // The device keeps its matrices between flushes, so they are sent only when marked; a new sink
    // starts with both marked.
    if (viewDirty) {
        D3DXVECTOR3 eye(eyeX, eyeY, eyeZ), at(targetX, targetY, targetZ), up(upX, upY, upZ);
        D3DXMATRIX view;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        d->SetTransform(D3DTS_VIEW, &view);
        viewDirty = false;
    }
    if (projectionDirty) {
        // An 800 by 600 viewport gives about 1.333.
        float a = aspect != 0.0f ? aspect
                                 : float(uint32_t(viewportWidth)) / float(uint32_t(viewportHeight));
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, fieldOfView, a, nearZ, farZ);
        d->SetTransform(D3DTS_PROJECTION, &projection);
        projectionDirty = false;
    }
}

// The member bodies are visible only here, so the bases of both sinks are instantiated here. The
// sizes match kVertexCount2D and kVertexCount3D, so a full sink fits its vertex buffer; change
// them together.
template class _VertexAccepterBase<Vertex2D, Graphics2D, 16384>;
template class _VertexAccepterBase<Vertex3D, Graphics3D, 1024>;

} // namespace Vesk::Game
