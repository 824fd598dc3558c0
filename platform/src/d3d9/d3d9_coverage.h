// The screen area a draw covers, for benchmarks that count the pixels the rasteriser shades.
#pragma once

#include <d3d9.h>

namespace d3d9 {

// The summed area, in pixels, of the draw's triangles clipped to the viewport (and, for
// transformed vertices, to the near plane). positions: four floats a vertex as the device hands
// them to GL (pre-transformed: homogeneous pixel positions; transformed: x, y, z, 1 in model
// space, taken through worldViewProjection). Points and lines cover nothing here.
double CoveredArea(D3DPRIMITIVETYPE type, const float* positions, UINT count, bool pretransformed,
                   const D3DMATRIX& worldViewProjection, const D3DVIEWPORT9& viewport);

} // namespace d3d9
