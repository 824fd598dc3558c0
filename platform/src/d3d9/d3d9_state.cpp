/*
 * Supplies the starting values of the device state and maps each render state to the group that
 * must be applied when it changes. A reset writes the values directly, without the setters, and
 * then marks every group, so the next draw brings OpenGL into line whatever was applied before.
 */
#include "d3d9_state.h"

#include "d3d9_texture.h"
#include "d3d9_vertex_buffer.h"

namespace d3d9 {

void ResetState(DeviceState& state, bool depthBuffer, UINT width, UINT height) {
    // Clearing comes first: states not named below read as 0, and the named ones would be lost if
    // this ran later.
    state.render.fill(0);
    state.render[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    state.render[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    state.render[D3DRS_ZWRITEENABLE] = TRUE;
    state.render[D3DRS_ALPHATESTENABLE] = FALSE;
    state.render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    state.render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    state.render[D3DRS_CULLMODE] = D3DCULL_CCW;
    state.render[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    state.render[D3DRS_DITHERENABLE] = FALSE;
    state.render[D3DRS_ALPHABLENDENABLE] = FALSE;
    state.render[D3DRS_FOGENABLE] = FALSE;
    state.render[D3DRS_LIGHTING] = TRUE;
    for (auto& s : state.sampler) {
        s.fill(0);
        s[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DSAMP_BORDERCOLOR] = 0;
        s[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    for (size_t i = 0; i < kSamplerCount; ++i) {
        auto& t = state.stage[i];
        t.fill(0);
        // Only stage 0 starts active. It multiplies the texture's colour by the current colour,
        // while its alpha comes from the texture alone.
        t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number, so stage 2 uses set 2.
        t[D3DTSS_TEXCOORDINDEX] = DWORD(i);
        state.textures[i] = ComRef<Texture>();
    }
    state.matrices.fill(IdentityMatrix());
    // Covers the whole target with the full depth range, 0 to 1.
    state.viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    state.fvf = 0;
    state.stream = ComRef<VertexBuffer>();
    state.streamOffset = 0;
    state.streamStride = 0;
    state.dirty = kDirtyAll;
}

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

uint32_t DirtyGroupOf(D3DRENDERSTATETYPE state) {
    switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
        return kDirtyDepth;
    case D3DRS_SHADEMODE:
    case D3DRS_CULLMODE:
    case D3DRS_DITHERENABLE:
        return kDirtyRaster;
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_ALPHABLENDENABLE:
        return kDirtyBlend;
    case D3DRS_FOGENABLE:
    case D3DRS_LIGHTING:
        return kDirtyFixed;
    // A render state that is to be applied through a group needs a case above; without one,
    // changing it would mark nothing.
    default:
        return 0;
    }
}

} // namespace d3d9
