/*
 * Translates Direct3D 9 state values into their OpenGL counterparts, multiplies matrices and works
 * out where the elements of a vertex lie. The functions keep no state and make no GL calls; they
 * only return values for the caller to apply. Values a switch does not list get a fallback instead
 * of an error, except that DescribeFvf returns false for formats it cannot describe.
 */
#include "d3d9_util.h"

#include <cstring>

namespace d3d9 {

GLenum BlendFactor(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum CompareFunction(DWORD compare) {
    switch (compare) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    // D3DCMP_ALWAYS arrives here too, along with unknown values.
    default:
        return GL_ALWAYS;
    }
}

// Clamp is to the edge texel: GL_CLAMP would blend in the border colour.
GLenum TextureWrap(DWORD address) {
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    // D3DTADDRESS_WRAP has no case of its own and is served by this default.
    default:
        return GL_REPEAT;
    }
}

GLenum TextureFilter(DWORD filter) {
    // Any filter but linear, anisotropic included, samples the nearest texel.
    return filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
}

namespace {

// At the first stage the current colour is the diffuse one.
GLenum combineSource(DWORD arg) {
    // The mask strips the complement and alpha-replicate flags, which combineOperand handles, so
    // D3DTA_TEXTURE | D3DTA_COMPLEMENT still selects the texture.
    return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR;
}

GLenum combineOperand(DWORD arg, bool alpha) {
    bool complement = arg & D3DTA_COMPLEMENT;
    // The alpha half of GL_COMBINE accepts only alpha operands, so alpha forces them whatever the
    // flags say.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

} // namespace

StageCombine CombineFor(DWORD op, DWORD arg1, DWORD arg2, bool alpha) {
    // Starts as a plain modulate of both arguments; D3DTOP_MODULATE and unlisted operations leave
    // it that way.
    StageCombine c{GL_MODULATE,
                   {combineSource(arg1), combineSource(arg2)},
                   {combineOperand(arg1, alpha), combineOperand(arg2, alpha)},
                   1.0f};
    switch (op) {
    case D3DTOP_DISABLE:
        c.mode = GL_REPLACE;
        // A disabled stage passes the diffuse colour through, ignoring both arguments.
        c.source[0] = GL_PRIMARY_COLOR;
        c.operand[0] = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
        break;
    case D3DTOP_SELECTARG1:
        c.mode = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        c.mode = GL_REPLACE;
        // GL_REPLACE reads source 0 only, so the second argument has to move there.
        c.source[0] = c.source[1];
        c.operand[0] = c.operand[1];
        break;
    case D3DTOP_MODULATE2X:
        // GL applies the scale after combining and then clamps: 0.5 * 0.5 gives 0.5, while 0.8 *
        // 0.8 gives 1.28, cut to 1.
        c.scale = 2.0f;
        break;
    case D3DTOP_MODULATE4X:
        c.scale = 4.0f;
        break;
    case D3DTOP_ADD:
        c.mode = GL_ADD;
        break;
    case D3DTOP_ADDSIGNED:
        c.mode = GL_ADD_SIGNED;
        break;
    case D3DTOP_SUBTRACT:
        c.mode = GL_SUBTRACT;
        break;
    default:
        break;
    }
    return c;
}

D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b) {
    float x[16], y[16], r[16];
    std::memcpy(x, &a, sizeof(x));
    std::memcpy(y, &b, sizeof(y));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += x[row * 4 + k] * y[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    D3DMATRIX m;
    std::memcpy(&m, r, sizeof(r));
    return m;
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_NONE;
    }
}

// Lists spend whole sets of vertices, strips and fans share them: 10 triangles take 30 vertices as
// a list but 12 as a strip. An unknown type gives 0.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    switch (type) {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return primitives * 2;
    case D3DPT_LINESTRIP:
        return primitives + 1;
    case D3DPT_TRIANGLELIST:
        return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitives + 2;
    default:
        return 0;
    }
}

// Walks the elements in the fixed order an FVF vertex stores them, so the additions must not be
// reordered. XYZRHW with diffuse and one texture coordinate gives diffuse at 16, texCoord at 20
// and size 28. On false the layout may be half filled and must not be used.
bool DescribeFvf(DWORD fvf, VertexLayout* layout) {
    *layout = VertexLayout{};
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        offset = 16, layout->pretransformed = true;
        break;
    default:
        return false;
    }
    // Normal, point size and specular have no field in the layout; they only push later elements
    // along.
    if (fvf & D3DFVF_NORMAL) offset += 12;
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) layout->diffuse = int(offset), offset += 4;
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Only two-component coordinates are declared here (the format bits above 16 stay 0).
    if (fvf >> 16) return false;
    // Only the first coordinate set gets an offset; further sets merely add 8 bytes each to the
    // size.
    if (texCount > 0) layout->texCoord = int(offset);
    offset += texCount * 8;
    layout->size = offset;
    return true;
}

} // namespace d3d9
