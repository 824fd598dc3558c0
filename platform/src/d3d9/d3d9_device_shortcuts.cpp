// Draw-time shortcuts that leave the picture as it is: blending switched off where it cannot
// change a pixel, the depth test where it cannot fail (its writes drawn later, only if a draw
// that could read them comes before the depth is cleared), the nearest texel sampled where every
// sample falls on a texel centre, and the transparent parts of a one-to-one textured quad left
// undrawn.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "d3d9_device.h"
#include "d3d9_texture.h"

namespace d3d9 {
namespace {

// Pixel positions and texel coordinates are whole numbers when within this.
constexpr float kSlack = 1e-3f;

bool whole(float v) {
    return std::fabs(v - std::round(v)) <= kSlack;
}

} // namespace

// What stage 0 gives as alpha: the texture's, possibly times the diffuse; or, untextured, the
// diffuse alone.
Device::AlphaSource Device::alphaSource() const {
    const Texture* texture = state.textures[0].get();
    const auto& stage = state.stage[0];
    if (!texture || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) return AlphaSource::kDiffuse;
    if (stage[D3DTSS_ALPHAARG1] != D3DTA_TEXTURE) return AlphaSource::kOther;
    if (stage[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1) return AlphaSource::kTexture;
    if (stage[D3DTSS_ALPHAOP] == D3DTOP_MODULATE && stage[D3DTSS_ALPHAARG2] == D3DTA_DIFFUSE)
        return AlphaSource::kTextureTimesDiffuse;
    return AlphaSource::kOther;
}

bool Device::opaqueDiffuse(UINT count) const {
    for (UINT i = 0; i < count; ++i)
        if (colors[size_t(i) * 4 + 3] != 0xFF) return false;
    return true;
}

// Textured, pre-transformed, each triangle mapping texels one to one onto pixels with pixel
// centres on texel centres inside the texture: no filtering or border reaches a sample.
bool Device::oneToOneTexels(D3DPRIMITIVETYPE type, UINT count, const VertexLayout& layout) const {
    const Texture* texture = state.textures[0].get();
    if (!texture || state.stage[0][D3DTSS_COLOROP] == D3DTOP_DISABLE || !layout.pretransformed ||
        layout.texCoord < 0)
        return false;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP) return false;
    const UINT triangles = type == D3DPT_TRIANGLELIST ? count / 3 : count - 2;
    const UINT step = type == D3DPT_TRIANGLELIST ? 3 : 1;
    for (UINT t = 0; t < triangles; ++t)
        if (!texelCentred(t * step, 3, *texture)) return false;
    return true;
}

// True when the draw's blending writes exactly its source colour: plain alpha blending with a
// source alpha of 1 everywhere. Untextured, that is the diffuse's; textured, an opaque texture's
// sampled one to one.
bool Device::replacesPixels(UINT count, bool oneToOne) const {
    const auto& r = state.render;
    if (!r[D3DRS_ALPHABLENDENABLE] || r[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA ||
        r[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA)
        return false;
    const AlphaSource source = alphaSource();
    if (source == AlphaSource::kOther) return false;
    if (source != AlphaSource::kTexture && !opaqueDiffuse(count)) return false;
    if (source == AlphaSource::kDiffuse) return true;
    return oneToOne && state.textures[0].get()->Opaque();
}

// The corners from `first` on: x + 0.5 - u * width the same whole number at each (and so for y
// and v), every coordinate inside the texture.
bool Device::texelCentred(UINT first, UINT corners, const Texture& texture) const {
    const float size[2] = {float(texture.Width()), float(texture.Height())};
    float offset[2] = {};
    for (UINT i = 0; i < corners; ++i) {
        const float* p = &positions[size_t(first + i) * 4];
        const float* uv = &texCoords[size_t(first + i) * 2];
        for (int axis = 0; axis < 2; ++axis) {
            if (uv[axis] < 0.0f || uv[axis] > 1.0f) return false;
            const float o = p[axis] / p[3] + 0.5f - uv[axis] * size[axis];
            if (i == 0 && !whole(o)) return false;
            if (i == 0) offset[axis] = o;
            if (std::fabs(o - offset[axis]) > kSlack) return false;
        }
    }
    return true;
}

// A single quad (a four-corner strip) of one colour, one to one onto pixels, whose texels of
// alpha 0 leave the target as it is under its blending (source factor the source alpha,
// destination one or one minus it): it becomes the rectangles of its texture's tiles that hold
// any texel of another alpha. Only for a draw whose depth is owed (or that writes none).
// Returns false, leaving the vertices as they are, when that does not apply or saves nothing.
bool Device::trimTransparent(D3DPRIMITIVETYPE type, UINT count, const VertexLayout& layout,
                             bool owesDepth, UINT* kept) {
    const auto& r = state.render;
    if (depthTested() && r[D3DRS_ZWRITEENABLE] && !owesDepth) return false;
    if (type != D3DPT_TRIANGLESTRIP || count != 4 || !layout.pretransformed ||
        layout.texCoord < 0 || !r[D3DRS_ALPHABLENDENABLE] ||
        r[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA ||
        (r[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA && r[D3DRS_DESTBLEND] != D3DBLEND_ONE))
        return false;
    const AlphaSource source = alphaSource();
    if (source != AlphaSource::kTexture && source != AlphaSource::kTextureTimesDiffuse)
        return false;
    Texture* texture = state.textures[0].get();
    // Its tiles are measured at upload; the sampler is then written onto it again.
    if (texture->NeedsUpload()) texture->Bind(), state.dirty |= kDirtyTextures;
    if (!texture->HasTransparentTiles() || !texelCentred(0, 4, *texture)) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&colors[0], &colors[size_t(i) * 4], 4) != 0 ||
            positions[size_t(i) * 4 + 2] != positions[2] ||
            positions[size_t(i) * 4 + 3] != positions[3])
            return false;
    return cutToTiles(*texture, kept);
}

// The quad's texel rectangle cut along the texture's tiles: in each row of tiles, the runs of
// tiles holding a visible texel; a row whose runs match the row above extends those.
bool Device::cutToTiles(const Texture& texture, UINT* kept) {
    const float size[2] = {float(texture.Width()), float(texture.Height())};
    float low[2] = {1, 1}, high[2] = {0, 0};
    for (int i = 0; i < 4; ++i)
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], texCoords[size_t(i) * 2 + axis]);
            high[axis] = std::max(high[axis], texCoords[size_t(i) * 2 + axis]);
        }
    const int u0 = int(std::lround(low[0] * size[0])), u1 = int(std::lround(high[0] * size[0]));
    const int v0 = int(std::lround(low[1] * size[1])), v1 = int(std::lround(high[1] * size[1]));
    if (u0 >= u1 || v0 >= v1) return false;
    struct Rect {
        int x0, y0, x1, y1;
    };
    std::vector<Rect> rects;
    size_t rowStart = 0;
    bool cut = false;
    for (int ty = v0 / kTextureTile; ty * kTextureTile < v1; ++ty) {
        const int y0 = std::max(ty * kTextureTile, v0);
        const int y1 = std::min(ty * kTextureTile + kTextureTile, v1);
        std::vector<Rect> row;
        for (int tx = u0 / kTextureTile; tx * kTextureTile < u1; ++tx) {
            if (!texture.TileUsed(UINT(tx), UINT(ty))) {
                cut = true;
                continue;
            }
            const int x0 = std::max(tx * kTextureTile, u0);
            const int x1 = std::min(tx * kTextureTile + kTextureTile, u1);
            if (!row.empty() && row.back().x1 == x0)
                row.back().x1 = x1;
            else
                row.push_back(Rect{x0, y0, x1, y1});
        }
        const bool same =
            rects.size() - rowStart == row.size() &&
            std::equal(row.begin(), row.end(), rects.begin() + long(rowStart),
                       [](const Rect& a, const Rect& b) { return a.x0 == b.x0 && a.x1 == b.x1; });
        if (same && !row.empty()) {
            for (size_t i = rowStart; i < rects.size(); ++i)
                rects[i].y1 = y1;
            continue;
        }
        rowStart = rects.size();
        rects.insert(rects.end(), row.begin(), row.end());
    }
    if (!cut) return false;
    const float w = positions[3], z = positions[2] / w;
    const float dx = positions[0] / w - texCoords[0] * size[0];
    const float dy = positions[1] / w - texCoords[1] * size[1];
    const unsigned char colour[4] = {colors[0], colors[1], colors[2], colors[3]};
    *kept = UINT(rects.size() * 6);
    positions.resize(size_t(*kept) * 4);
    colors.resize(size_t(*kept) * 4);
    texCoords.resize(size_t(*kept) * 2);
    size_t n = 0;
    for (const Rect& rect : rects) {
        const int corner[6][2] = {{rect.x0, rect.y0}, {rect.x1, rect.y0}, {rect.x0, rect.y1},
                                  {rect.x0, rect.y1}, {rect.x1, rect.y0}, {rect.x1, rect.y1}};
        for (const auto& c : corner) {
            const float x = std::round(float(c[0]) + dx + 0.5f) - 0.5f;
            const float y = std::round(float(c[1]) + dy + 0.5f) - 0.5f;
            float* p = &positions[n * 4];
            p[0] = x * w, p[1] = y * w, p[2] = z * w, p[3] = w;
            texCoords[n * 2] = float(c[0]) / size[0];
            texCoords[n * 2 + 1] = float(c[1]) / size[1];
            std::memcpy(&colors[n * 4], colour, 4);
            ++n;
        }
    }
    return true;
}

bool Device::depthTested() const {
    return target.depth && state.render[D3DRS_ZENABLE] != D3DZB_FALSE;
}

// Pre-transformed at depth 0 in a viewport whose depth starts at 0, under a test that depth 0
// always passes and no culling: the test changes no pixel, and what the draw writes is 0 over
// exactly its triangles, which can be written later instead.
bool Device::atDepthZero(UINT count, bool pretransformed) const {
    const DWORD func = state.render[D3DRS_ZFUNC];
    if (!pretransformed || state.viewport.MinZ != 0.0f ||
        (func != D3DCMP_LESSEQUAL && func != D3DCMP_ALWAYS) ||
        state.render[D3DRS_CULLMODE] != D3DCULL_NONE)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (positions[size_t(i) * 4 + 2] != 0.0f) return false;
    return true;
}

// The draw's triangles, as a list, for a later depth-only draw.
void Device::oweDepth(D3DPRIMITIVETYPE type, UINT count) {
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN)
        return;
    const D3DVIEWPORT9& v = state.viewport;
    const bool sameViewport =
        !owedDepth.empty() && std::memcmp(&owedDepth.back().viewport, &v, sizeof v) == 0;
    if (!sameViewport) owedDepth.push_back(OwedDepth{v, owedVertices.size() / 4, 0});
    const UINT triangles = type == D3DPT_TRIANGLELIST ? count / 3 : count - 2;
    for (UINT t = 0; t < triangles; ++t) {
        UINT index[3] = {3 * t, 3 * t + 1, 3 * t + 2};
        if (type == D3DPT_TRIANGLESTRIP) index[0] = t, index[1] = t + 1, index[2] = t + 2;
        if (type == D3DPT_TRIANGLEFAN) index[0] = 0, index[1] = t + 1, index[2] = t + 2;
        for (UINT i : index)
            owedVertices.insert(owedVertices.end(), &positions[size_t(i) * 4],
                                &positions[size_t(i) * 4 + 4]);
    }
    owedDepth.back().count = owedVertices.size() / 4 - owedDepth.back().first;
}

// A draw that tests depth reads what is owed, unless it lies at depth 0 itself, where the owed
// 0 and what is there give the same.
bool Device::readsOwedDepth(UINT count, bool pretransformed) const {
    return !owedDepth.empty() && depthTested() && !atDepthZero(count, pretransformed);
}

// Depth alone, colour untouched, over the owed triangles.
void Device::payOwedDepth() {
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    applyTransform(true);
    glViewport(0, 0, GLsizei(target.width), GLsizei(target.height));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, owedVertices.data());
    for (const OwedDepth& o : owedDepth) {
        const D3DVIEWPORT9& v = o.viewport;
        glDepthRange(v.MinZ, v.MaxZ);
        setScissor(LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height));
        glDrawArrays(GL_TRIANGLES, GLint(o.first), GLsizei(o.count));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    owedDepth.clear();
    owedVertices.clear();
    state.dirty = kDirtyAll;
}

} // namespace d3d9
