// State setters: each stores the value and marks its group; nothing here calls OpenGL.
#include "d3d9_device.h"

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
