// Pure mappings from Direct3D values to OpenGL ones, and the layout of flexible vertex formats.
#pragma once

#include <d3d9.h>

#include "common/fail.h"
#include "gl_api.h"

namespace d3d9 {

// The layer's one failure report, for this area's files.
using platform::Fail;

GLenum BlendFactor(DWORD blend);
GLenum CompareFunction(DWORD compare);
GLenum TextureWrap(DWORD address);
GLenum TextureFilter(DWORD filter);

// One half (colour or alpha) of texture stage 0 as a GL_COMBINE setting.
struct StageCombine {
    GLenum mode;
    GLenum source[2];
    GLenum operand[2];
    GLfloat scale;
};
StageCombine CombineFor(DWORD op, DWORD arg1, DWORD arg2, bool alpha);

// a times b, both row-major with row vectors (so a applies first).
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);

// GL_NONE when the type is not drawable; vertices is the count the primitives use.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type);
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives);

// Byte offsets inside one vertex; -1 when the element is absent.
struct VertexLayout {
    bool pretransformed = false;
    int diffuse = -1;
    int texCoord = -1;
    UINT size = 0;
};

// False for formats the device cannot draw (no position, or a position other than XYZ/XYZRHW).
bool DescribeFvf(DWORD fvf, VertexLayout* layout);

} // namespace d3d9
