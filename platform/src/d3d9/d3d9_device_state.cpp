// State setters: each stores the value and marks its group; nothing here calls OpenGL.
#include "d3d9_device.h"

#include "d3d9_texture.h"
#include "d3d9_vertex_buffer.h"

namespace d3d9 {

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return Fail("SetViewport", "no viewport");
    const D3DVIEWPORT9& v = *viewport;
    if (v.Width == 0 || v.Height == 0 || uint64_t(v.X) + v.Width > target.width ||
        uint64_t(v.Y) + v.Height > target.height)
        return Fail("SetViewport", "outside the render target");
    state.viewport = v;
    state.dirty |= kDirtyViewport | kDirtyTransform;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return Fail("GetViewport", "no output");
    *viewport = state.viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value) {
    if (DWORD(type) >= kRenderStateCount) return Fail("SetRenderState", "unknown state");
    state.render[type] = value;
    state.dirty |= DirtyGroupOf(type);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) {
    if (!value || DWORD(type) >= kRenderStateCount) return Fail("GetRenderState", "arguments");
    *value = state.render[type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount)
        return Fail("SetSamplerState", "unknown sampler or state");
    state.sampler[sampler][type] = value;
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (!value || sampler >= kSamplerCount || DWORD(type) >= kSamplerStateCount)
        return Fail("GetSamplerState", "arguments");
    *value = state.sampler[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    state.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride) {
    if (stream != 0) return Fail("SetStreamSource", "only stream 0 exists");
    auto* own = dynamic_cast<VertexBuffer*>(buffer);
    if (buffer && !own) return Fail("SetStreamSource", "buffer of another device");
    state.stream = ComRef<VertexBuffer>::Of(own);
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
    return MatrixSlot::kCount;
}

} // namespace

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= kSamplerCount) return Fail("SetTexture", "unknown stage");
    auto* own = dynamic_cast<Texture*>(texture);
    if (texture && !own) return Fail("SetTexture", "texture of another device");
    state.textures[stage] = ComRef<Texture>::Of(own);
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture || stage >= kSamplerCount) return Fail("GetTexture", "arguments");
    Texture* bound = state.textures[stage].get();
    if (bound) bound->AddRef();
    *texture = bound;
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kSamplerCount || DWORD(type) >= kStageStateCount)
        return Fail("SetTextureStageState", "unknown stage or state");
    state.stage[stage][type] = value;
    state.dirty |= kDirtyTextures;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kSamplerCount || DWORD(type) >= kStageStateCount)
        return Fail("GetTextureStageState", "arguments");
    *value = state.stage[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    MatrixSlot slot = slotOf(type);
    if (!matrix || slot == MatrixSlot::kCount) return Fail("SetTransform", "arguments");
    state.matrices[size_t(slot)] = *matrix;
    state.dirty |= kDirtyTransform;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    MatrixSlot slot = slotOf(type);
    if (!matrix || slot == MatrixSlot::kCount) return Fail("GetTransform", "arguments");
    *matrix = state.matrices[size_t(slot)];
    return D3D_OK;
}

} // namespace d3d9
