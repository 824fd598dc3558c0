// State setters: each stores a changed value and marks its group; nothing here calls OpenGL.
// A value set again unchanged marks nothing, so the next draw applies nothing for it.
#include "d3d9_device.h"

#include <cstring>

#include "d3d9_texture.h"
#include "d3d9_vertex_buffer.h"

namespace d3d9 {
namespace {

// Viewports and matrices are plain floats and DWORDs, without padding.
template <class T> bool sameBytes(const T& a, const T& b) {
    // A bytewise comparison counts 0.0 and -0.0 as different, which costs one needless apply, and
    // a NaN with the same bits as equal. Padding would compare indeterminate bytes, so T must have
    // none.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    // Refused calls return before anything is stored, so the previous viewport stays in force.
    if (!viewport) return Fail("d3d9", "SetViewport", "no viewport", D3DERR_INVALIDCALL);
    const D3DVIEWPORT9& v = *viewport;
    // The sums are taken in 64 bits so that they cannot wrap. With X = 0xFFFFFFFF and Width = 2 a
    // 32-bit sum would be 1 and pass; here it is 4294967297 and is refused. A viewport that ends
    // exactly on the target's edge is accepted.
    if (v.Width == 0 || v.Height == 0 || uint64_t(v.X) + v.Width > target.width ||
        uint64_t(v.Y) + v.Height > target.height)
        return Fail("d3d9", "SetViewport", "outside the render target", D3DERR_INVALIDCALL);
    if (sameBytes(state.viewport, v)) return D3D_OK;
    state.viewport = v;
    // The transform group is marked too, so a new viewport also has the matrices applied again.
    state.dirty |= kDirtyViewport | kDirtyTransform;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return Fail("d3d9", "GetViewport", "no output", D3DERR_INVALIDCALL);
    *viewport = state.viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    // The cast to DWORD turns a negative enum value into a huge one, so this single test keeps the
    // index inside the array at both ends.
    if (DWORD(type) >= kRenderStateCount)
        return Fail("d3d9", "SetRenderState", "unknown state", D3DERR_INVALIDCALL);
    if (state.render[type] == value) return D3D_OK;
    state.render[type] = value;
    // A state without a group yields 0 here: its value is stored and can be read back, but no
    // group is applied for it.
    state.dirty |= DirtyGroupOf(type);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) {
    if (!value || DWORD(type) >= kRenderStateCount)
        return Fail("d3d9", "GetRenderState", "arguments", D3DERR_INVALIDCALL);
    *value = state.render[type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount)
        return Fail("d3d9", "SetSamplerState", "unknown sampler or state", D3DERR_INVALIDCALL);
    if (state.sampler[sampler][type] == value) return D3D_OK;
    state.sampler[sampler][type] = value;
    // One bit covers the samplers, stage states and bound textures together, so a change to one
    // sampler has the whole group applied again.
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (!value || sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount)
        return Fail("d3d9", "GetSamplerState", "arguments", D3DERR_INVALIDCALL);
    *value = state.sampler[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    // Stored without a comparison or a dirty mark, because no dirty group covers the vertex
    // format.
    state.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride) {
    if (stream != 0)
        return Fail("d3d9", "SetStreamSource", "only stream 0 exists", D3DERR_INVALIDCALL);
    // The cast gives null both for a null buffer and for an object of another class. Only the
    // second is refused; a null buffer clears the stream and still succeeds.
    auto* own = dynamic_cast<VertexBuffer*>(buffer);
    if (buffer && !own)
        return Fail("d3d9", "SetStreamSource", "buffer of another device", D3DERR_INVALIDCALL);
    state.stream = ComRef<VertexBuffer>::Of(own);
    // Offset and stride are taken as given, with no check here against the buffer's size or the
    // vertex format.
    state.streamOffset = offset;
    state.streamStride = stride;
    return D3D_OK;
}

} // namespace d3d9

namespace d3d9 {
namespace {

// The slot of a matrix the device keeps, or kCount for the others.
MatrixSlot slotOf(D3DTRANSFORMSTATETYPE type) {
    if (type == D3DTS_WORLD) return MatrixSlot::kWorld;
    if (type == D3DTS_VIEW) return MatrixSlot::kView;
    if (type == D3DTS_PROJECTION) return MatrixSlot::kProjection;
    // kCount is also the size of the matrix array, so it is one past the last valid index. Callers
    // must test for it before indexing.
    return MatrixSlot::kCount;
}

} // namespace

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= kSamplerCount)
        return Fail("d3d9", "SetTexture", "unknown stage", D3DERR_INVALIDCALL);
    auto* own = dynamic_cast<Texture*>(texture);
    if (texture && !own)
        return Fail("d3d9", "SetTexture", "texture of another device", D3DERR_INVALIDCALL);
    // Textures are compared by identity, not content: binding the same object again marks nothing,
    // and neither does null over null.
    if (state.textures[stage].get() == own) return D3D_OK;
    state.textures[stage] = ComRef<Texture>::Of(own);
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture || stage >= kSamplerCount)
        return Fail("d3d9", "GetTexture", "arguments", D3DERR_INVALIDCALL);
    Texture* bound = state.textures[stage].get();
    // The caller receives a reference of its own and must release it. With nothing bound the
    // output is null and the call still succeeds.
    if (bound) bound->AddRef();
    *texture = bound;
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kSamplerCount || DWORD(type) >= kStageStateCount)
        return Fail("d3d9", "SetTextureStageState", "unknown stage or state", D3DERR_INVALIDCALL);
    if (state.stage[stage][type] == value) return D3D_OK;
    state.stage[stage][type] = value;
    // Stage states share the group of the textures, so switching a stage's operation also has its
    // texture and sampler settings applied again.
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kSamplerCount || DWORD(type) >= kStageStateCount)
        return Fail("d3d9", "GetTextureStageState", "arguments", D3DERR_INVALIDCALL);
    *value = state.stage[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    MatrixSlot slot = slotOf(type);
    // Matrices outside the three kept slots are refused rather than ignored, which also keeps
    // kCount from being used as an index below.
    if (!matrix || slot == MatrixSlot::kCount)
        return Fail("d3d9", "SetTransform", "arguments", D3DERR_INVALIDCALL);
    if (sameBytes(state.matrices[size_t(slot)], *matrix)) return D3D_OK;
    state.matrices[size_t(slot)] = *matrix;
    // All three matrices share this bit, so changing the view alone has the projection applied
    // again as well.
    state.dirty |= kDirtyTransform;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    MatrixSlot slot = slotOf(type);
    if (!matrix || slot == MatrixSlot::kCount)
        return Fail("d3d9", "GetTransform", "arguments", D3DERR_INVALIDCALL);
    *matrix = state.matrices[size_t(slot)];
    return D3D_OK;
}

} // namespace d3d9
