// Clear and draw: dirty state reaches OpenGL here, in one fixed order.
#include "d3d9_device.h"

#include <algorithm>
#include <cstring>

#include "d3d9_vertex_buffer.h"

namespace d3d9 {
namespace {

float channel(D3DCOLOR color, int shift) {
    return float((color >> shift) & 0xFF) / 255.0f;
}

} // namespace

// Scissor from a top-down rectangle of the target (GL counts rows from the bottom).
void Device::setScissor(LONG x1, LONG y1, LONG x2, LONG y2) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x1, LONG(target.height) - y2, x2 - x1, y2 - y1);
}

// Only the viewport (and within it the rectangles) is cleared.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD) {
    if (count && !rects) return Fail("Clear", "rectangle count without rectangles");
    if (flags & D3DCLEAR_STENCIL) return Fail("Clear", "no stencil buffer");
    if ((flags & D3DCLEAR_ZBUFFER) && !target.depth) return Fail("Clear", "no depth buffer");
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) bits |= GL_DEPTH_BUFFER_BIT;
    if (!bits) return D3D_OK;
    makeCurrent();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(channel(color, 16), channel(color, 8), channel(color, 0), channel(color, 24));
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    const D3DVIEWPORT9& v = state.viewport;
    LONG vx1 = LONG(v.X), vy1 = LONG(v.Y), vx2 = LONG(v.X + v.Width), vy2 = LONG(v.Y + v.Height);
    if (count == 0) {
        setScissor(vx1, vy1, vx2, vy2);
        glClear(bits);
    }
    for (DWORD i = 0; i < count; ++i) {
        LONG x1 = std::max(rects[i].x1, vx1), y1 = std::max(rects[i].y1, vy1);
        LONG x2 = std::min(rects[i].x2, vx2), y2 = std::min(rects[i].y2, vy2);
        if (x1 >= x2 || y1 >= y2) continue;
        setScissor(x1, y1, x2, y2);
        glClear(bits);
    }
    state.dirty |= kDirtyViewport | kDirtyDepth;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    if (!inScene) return Fail("DrawPrimitive", "outside a scene");
    GLenum mode = PrimitiveMode(type);
    VertexLayout layout;
    if (mode == GL_NONE) return Fail("DrawPrimitive", "unknown primitive type");
    if (!DescribeFvf(state.fvf, &layout)) return Fail("DrawPrimitive", "vertex format");
    VertexBuffer* buffer = state.stream.get();
    if (!buffer) return Fail("DrawPrimitive", "no stream source");
    UINT stride = state.streamStride;
    if (stride < layout.size) return Fail("DrawPrimitive", "stride shorter than the format");
    if (primitiveCount == 0) return D3D_OK;
    UINT count = VertexCount(type, primitiveCount);
    uint64_t end = uint64_t(state.streamOffset) + (uint64_t(startVertex) + count) * stride;
    if (end > buffer->Length()) return Fail("DrawPrimitive", "vertices beyond the buffer");
    makeCurrent();
    const unsigned char* first =
        buffer->Data() + state.streamOffset + uint64_t(startVertex) * stride;
    convertVertices(first, stride, count, layout);
    applyState(layout.pretransformed);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, positions.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
    glDrawArrays(mode, 0, GLsizei(count));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return D3D_OK;
}

// Positions become homogeneous (x/rhw, y/rhw, z/rhw, 1/rhw) for pre-transformed vertices;
// D3DCOLOR's B, G, R, A bytes become R, G, B, A. A missing diffuse colour is opaque white.
void Device::convertVertices(const unsigned char* first, UINT stride, UINT count,
                             const VertexLayout& layout) {
    positions.resize(size_t(count) * 4);
    colors.resize(size_t(count) * 4);
    for (UINT i = 0; i < count; ++i) {
        const unsigned char* v = first + size_t(i) * stride;
        float p[4] = {0, 0, 0, 1};
        std::memcpy(p, v, layout.pretransformed ? 16 : 12);
        float w = layout.pretransformed && p[3] != 0.0f ? 1.0f / p[3] : 1.0f;
        float* out = &positions[size_t(i) * 4];
        out[0] = p[0] * w, out[1] = p[1] * w, out[2] = p[2] * w, out[3] = w;
        D3DCOLOR c = 0xFFFFFFFF;
        if (layout.diffuse >= 0) std::memcpy(&c, v + layout.diffuse, 4);
        unsigned char* rgba = &colors[size_t(i) * 4];
        rgba[0] = (c >> 16) & 0xFF, rgba[1] = (c >> 8) & 0xFF, rgba[2] = c & 0xFF;
        rgba[3] = (c >> 24) & 0xFF;
    }
}

void Device::applyState(bool pretransformed) {
    if (pretransformed != state.pretransformedApplied)
        state.dirty |= kDirtyViewport | kDirtyTransform;
    state.pretransformedApplied = pretransformed;
    if (state.dirty & kDirtyViewport) applyViewport(pretransformed);
    if (state.dirty & kDirtyDepth) applyDepth();
    if (state.dirty & kDirtyRaster) applyRaster();
    if (state.dirty & kDirtyBlend) applyBlend();
    if (state.dirty & kDirtyFixed) applyFixedFunction();
    if (state.dirty & kDirtyTextures) applyTextures();
    if (state.dirty & kDirtyTransform) applyTransform(pretransformed);
    state.dirty = 0;
}

// Pre-transformed vertices are target pixels: the GL viewport spans the target and the scissor
// clips to the device viewport. Transformed ones map into the viewport itself.
void Device::applyViewport(bool pretransformed) {
    const D3DVIEWPORT9& v = state.viewport;
    if (pretransformed)
        glViewport(0, 0, GLsizei(target.width), GLsizei(target.height));
    else
        glViewport(GLint(v.X), GLint(target.height - v.Y - v.Height), GLsizei(v.Width),
                   GLsizei(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
    setScissor(LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height));
}

void Device::applyDepth() {
    bool enabled = target.depth && state.render[D3DRS_ZENABLE] != D3DZB_FALSE;
    if (enabled)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(state.render[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareFunction(state.render[D3DRS_ZFUNC]));
}

// Windings are as seen on screen in both APIs, so D3D's culled winding is GL's back face.
void Device::applyRaster() {
    DWORD cull = state.render[D3DRS_CULLMODE];
    if (cull == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(cull == D3DCULL_CCW ? GL_CW : GL_CCW);
        glCullFace(GL_BACK);
    }
    glShadeModel(state.render[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    if (state.render[D3DRS_DITHERENABLE])
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
}

void Device::applyBlend() {
    if (state.render[D3DRS_ALPHABLENDENABLE])
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(BlendFactor(state.render[D3DRS_SRCBLEND]),
                BlendFactor(state.render[D3DRS_DESTBLEND]));
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Vertices carry no normals: lighting stays off in GL whatever the state says.
void Device::applyFixedFunction() {
    glDisable(GL_LIGHTING);
    if (state.render[D3DRS_FOGENABLE])
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}

// Untextured drawing only so far: the diffuse colour is the output.
void Device::applyTextures() {
    glDisable(GL_TEXTURE_2D);
}

// Pre-transformed: x' = (x + 0.5) * 2 / W - 1, y' = 1 - (y + 0.5) * 2 / H, z' = 2z - 1, applied
// to homogeneous positions, so that pixel centres fall where D3D puts them.
void Device::applyTransform(bool pretransformed) {
    float w = float(target.width), h = float(target.height);
    GLfloat m[16] = {};
    m[0] = 2.0f / w;
    m[5] = -2.0f / h;
    m[10] = 2.0f;
    m[12] = 1.0f / w - 1.0f;
    m[13] = 1.0f - 1.0f / h;
    m[14] = -1.0f;
    m[15] = 1.0f;
    glMatrixMode(GL_PROJECTION);
    if (pretransformed)
        glLoadMatrixf(m);
    else
        glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace d3d9
