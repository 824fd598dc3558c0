// Clear and draw: dirty state reaches OpenGL here, in one fixed order.
#include "d3d9_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "d3d9_coverage.h"
#include "d3d9_texture.h"
#include "d3d9_vertex_buffer.h"

namespace d3d9 {
namespace {

float channel(D3DCOLOR color, int shift) {
    return float((color >> shift) & 0xFF) / 255.0f;
}

} // namespace

// The target keeps D3D's rows in GL's row order (row 0 first), so rectangles need no flip.
void Device::setScissor(LONG x1, LONG y1, LONG x2, LONG y2) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x1, y1, x2 - x1, y2 - y1);
}

// Only the viewport (and within it the rectangles) is cleared.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD) {
    if (count && !rects)
        return Fail("d3d9", "Clear", "rectangle count without rectangles", D3DERR_INVALIDCALL);
    if (flags & D3DCLEAR_STENCIL)
        return Fail("d3d9", "Clear", "no stencil buffer", D3DERR_INVALIDCALL);
    if ((flags & D3DCLEAR_ZBUFFER) && !target.depth)
        return Fail("d3d9", "Clear", "no depth buffer", D3DERR_INVALIDCALL);
    makeCurrent();
    if ((flags & D3DCLEAR_ZBUFFER) && !owedDepth.empty()) {
        const D3DVIEWPORT9& v = state.viewport;
        if (count == 0 && v.X == 0 && v.Y == 0 && v.Width == target.width &&
            v.Height == target.height)
            owedDepth.clear(), owedVertices.clear();
        else
            payOwedDepth();
    }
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
    if (!inScene) return Fail("d3d9", "DrawPrimitive", "outside a scene", D3DERR_INVALIDCALL);
    GLenum mode = PrimitiveMode(type);
    VertexLayout layout;
    if (mode == GL_NONE)
        return Fail("d3d9", "DrawPrimitive", "unknown primitive type", D3DERR_INVALIDCALL);
    if (!DescribeFvf(state.fvf, &layout))
        return Fail("d3d9", "DrawPrimitive", "vertex format", D3DERR_INVALIDCALL);
    VertexBuffer* buffer = state.stream.get();
    if (!buffer) return Fail("d3d9", "DrawPrimitive", "no stream source", D3DERR_INVALIDCALL);
    UINT stride = state.streamStride;
    if (stride < layout.size)
        return Fail("d3d9", "DrawPrimitive", "stride shorter than the format", D3DERR_INVALIDCALL);
    if (primitiveCount == 0) return D3D_OK;
    UINT count = VertexCount(type, primitiveCount);
    uint64_t end = uint64_t(state.streamOffset) + (uint64_t(startVertex) + count) * stride;
    if (end > buffer->Length())
        return Fail("d3d9", "DrawPrimitive", "vertices beyond the buffer", D3DERR_INVALIDCALL);
    makeCurrent();
    const unsigned char* first =
        buffer->Data() + state.streamOffset + uint64_t(startVertex) * stride;
    convertVertices(first, stride, count, layout);
    const bool skipDepth =
        !plainDraws && depthTested() && atDepthZero(count, layout.pretransformed);
    if (skipDepth && state.render[D3DRS_ZWRITEENABLE])
        oweDepth(type, count);
    else if (readsOwedDepth(count, layout.pretransformed))
        payOwedDepth();
    if (!plainDraws && trimTransparent(type, count, layout, skipDepth, &count))
        type = D3DPT_TRIANGLELIST, mode = GL_TRIANGLES;
    if (countCoverage) countCovered(type, count, layout.pretransformed);
    ++draws;
    if (count == 0) return D3D_OK;
    const bool oneToOne = !plainDraws && oneToOneTexels(type, count, layout);
    applyState(layout.pretransformed,
               Shortcuts{.skipDepth = skipDepth,
                         .unblended = !plainDraws && replacesPixels(count, oneToOne),
                         .nearest = oneToOne});
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, positions.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
    if (layout.texCoord >= 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    }
    if (!discardDraws) glDrawArrays(mode, 0, GLsizei(count));
    if (layout.texCoord >= 0) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return D3D_OK;
}

void Device::countCovered(D3DPRIMITIVETYPE type, UINT count, bool pretransformed) {
    const auto& m = state.matrices;
    const D3DMATRIX worldView =
        MultiplyMatrices(m[size_t(MatrixSlot::kWorld)], m[size_t(MatrixSlot::kView)]);
    const D3DMATRIX all = MultiplyMatrices(worldView, m[size_t(MatrixSlot::kProjection)]);
    covered += CoveredArea(type, positions.data(), count, pretransformed, all, state.viewport);
}

// Positions become homogeneous (x/rhw, y/rhw, z/rhw, 1/rhw) for pre-transformed vertices;
// D3DCOLOR's B, G, R, A bytes become R, G, B, A. A missing diffuse colour is opaque white.
void Device::convertVertices(const unsigned char* first, UINT stride, UINT count,
                             const VertexLayout& layout) {
    positions.resize(size_t(count) * 4);
    colors.resize(size_t(count) * 4);
    if (layout.texCoord >= 0) texCoords.resize(size_t(count) * 2);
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
        if (layout.texCoord >= 0) std::memcpy(&texCoords[size_t(i) * 2], v + layout.texCoord, 8);
    }
}

void Device::applyState(bool pretransformed, Shortcuts shortcuts) {
    if (pretransformed != state.pretransformedApplied)
        state.dirty |= kDirtyViewport | kDirtyTransform;
    state.pretransformedApplied = pretransformed;
    Texture* texture = state.textures[0].get();
    if (texture && texture->NeedsUpload()) state.dirty |= kDirtyTextures;
    if (shortcuts.nearest != state.nearestApplied) state.dirty |= kDirtyTextures;
    state.nearestApplied = shortcuts.nearest;
    if (state.dirty & kDirtyViewport) applyViewport(pretransformed);
    if (state.dirty & kDirtyDepth) applyDepth();
    if (state.dirty & kDirtyRaster) applyRaster();
    if (state.dirty & kDirtyBlend) applyBlend();
    if (state.dirty & kDirtyFixed) applyFixedFunction();
    if (state.dirty & kDirtyTextures) applyTextures();
    if (state.dirty & kDirtyTransform) applyTransform(pretransformed);
    // Blending with source alpha 1 writes the source, and a depth test that cannot fail changes
    // nothing: either switched off lets the rasteriser take a faster path.
    switchCapability(GL_BLEND, state.render[D3DRS_ALPHABLENDENABLE] && !shortcuts.unblended,
                     state.blendApplied);
    switchCapability(GL_DEPTH_TEST, depthTested() && !shortcuts.skipDepth, state.depthApplied);
    state.dirty = 0;
}

void Device::switchCapability(GLenum capability, bool on, bool& applied) {
    if (on == applied) return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    applied = on;
}

// Pre-transformed vertices are target pixels: the GL viewport spans the target and the scissor
// clips to the device viewport. Transformed ones map into the viewport itself.
void Device::applyViewport(bool pretransformed) {
    const D3DVIEWPORT9& v = state.viewport;
    if (pretransformed)
        glViewport(0, 0, GLsizei(target.width), GLsizei(target.height));
    else
        glViewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
    setScissor(LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height));
}

void Device::applyDepth() {
    const bool enabled = depthTested();
    state.depthApplied = enabled;
    if (enabled)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(state.render[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareFunction(state.render[D3DRS_ZFUNC]));
}

// The target is stored upside down for GL, which mirrors every winding: D3D's culled winding
// as seen on screen is GL's front face.
void Device::applyRaster() {
    DWORD cull = state.render[D3DRS_CULLMODE];
    if (cull == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(cull == D3DCULL_CCW ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
    glShadeModel(state.render[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    if (state.render[D3DRS_DITHERENABLE])
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
}

void Device::applyBlend() {
    state.blendApplied = state.render[D3DRS_ALPHABLENDENABLE] != FALSE;
    if (state.blendApplied)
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

// Stage 0 only; later stages count as disabled. Without a texture, or with the stage disabled,
// the output is the diffuse colour and alpha, whatever the stage's arguments read.
void Device::applyTextures() {
    deleteGarbage();
    Texture* texture = state.textures[0].get();
    const auto& stage = state.stage[0];
    if (!texture || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    texture->Bind();
    applySampler(0);
    StageCombine colour =
        CombineFor(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2], false);
    StageCombine alpha =
        CombineFor(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2], true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(colour.mode));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(alpha.mode));
    for (GLenum i = 0; i < 2; ++i) {
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB + i, GLint(colour.source[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB + i, GLint(colour.operand[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA + i, GLint(alpha.source[i]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA + i, GLint(alpha.operand[i]));
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, colour.scale);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alpha.scale);
}

// GL keeps sampling state in the texture object, Direct3D in the sampler: it is written onto
// whichever texture is bound, at every draw that changed either. A draw whose samples all fall
// on texel centres filters nothing: it samples the nearest texel, which is the same.
void Device::applySampler(DWORD sampler) {
    const auto& s = state.sampler[sampler];
    const bool nearest = state.nearestApplied;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? GL_NEAREST : GLint(TextureFilter(s[D3DSAMP_MINFILTER])));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    nearest ? GL_NEAREST : GLint(TextureFilter(s[D3DSAMP_MAGFILTER])));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(TextureWrap(s[D3DSAMP_ADDRESSU])));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(TextureWrap(s[D3DSAMP_ADDRESSV])));
    D3DCOLOR b = s[D3DSAMP_BORDERCOLOR];
    GLfloat border[4] = {channel(b, 16), channel(b, 8), channel(b, 0), channel(b, 24)};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
}

void Device::deleteGarbage() {
    std::lock_guard<std::mutex> hold(garbage->lock);
    if (garbage->names.empty()) return;
    glDeleteTextures(GLsizei(garbage->names.size()), garbage->names.data());
    garbage->names.clear();
}

// The target holds D3D's row 0 at GL's row 0, so GL's y runs down the screen as D3D's does and
// ties on an edge fall to the same pixel as under D3D's top-left rule.
// Pre-transformed: x' = (x + 0.5) * 2 / W - 1, y' = (y + 0.5) * 2 / H - 1, z' = 2z - 1, applied
// to homogeneous positions, so that pixel centres fall where D3D puts them.
// Transformed: the model-view is world times view; the projection is followed by the same
// half-pixel shift in the viewport, the flip of y, and z' = 2z - w, which takes D3D's depth range
// 0..w onto GL's -w..w so that depth values, and so equal-depth ties, come out as D3D's.
void Device::applyTransform(bool pretransformed) {
    glMatrixMode(GL_PROJECTION);
    if (pretransformed) {
        float w = float(target.width), h = float(target.height);
        GLfloat m[16] = {};
        m[0] = 2.0f / w;
        m[5] = 2.0f / h;
        m[10] = 2.0f;
        m[12] = 1.0f / w - 1.0f;
        m[13] = 1.0f / h - 1.0f;
        m[14] = -1.0f;
        m[15] = 1.0f;
        glLoadMatrixf(m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    D3DMATRIX fix{};
    fix._11 = 1.0f;
    fix._22 = -1.0f;
    fix._33 = 2.0f;
    fix._44 = 1.0f;
    fix._41 = 1.0f / float(state.viewport.Width);
    fix._42 = 1.0f / float(state.viewport.Height);
    fix._43 = -1.0f;
    D3DMATRIX projection = MultiplyMatrices(state.matrices[size_t(MatrixSlot::kProjection)], fix);
    glLoadMatrixf(&projection._11);
    D3DMATRIX modelView = MultiplyMatrices(state.matrices[size_t(MatrixSlot::kWorld)],
                                           state.matrices[size_t(MatrixSlot::kView)]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&modelView._11);
}

} // namespace d3d9
