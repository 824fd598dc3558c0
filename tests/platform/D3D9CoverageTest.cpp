// The screen area a draw covers, as the frame benchmark counts shaded pixels.
#include "d3d9/d3d9_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

D3DMATRIX identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

TEST(D3D9Coverage, AreaClippedToTheViewport) {
    const D3DVIEWPORT9 screen{0, 0, 800, 600, 0, 1};
    const D3DVIEWPORT9 field{32, 16, 384, 448, 0, 1};
    // Four floats a corner: pre-transformed pixel positions (w 1), or model-space positions.
    const std::vector<float> fullStrip = {0, 0, 0, 1, 800, 0, 0, 1, 0, 600, 0, 1, 800, 600, 0, 1};
    // Spans x from -400 to 400, so 400 of its 800 columns are on the screen: 400 * 600 = 240000.
    const std::vector<float> halfOff = {-400, 0,   0, 1, 400, 0,   0, 1,
                                        -400, 600, 0, 1, 400, 600, 0, 1};
    // Right triangles with legs of 10 cover 50 pixels each, 100 together.
    const std::vector<float> twoTriangles = {0,  0,  0, 1, 10, 0,  0, 1, 0,  10, 0, 1,
                                             20, 20, 0, 1, 30, 20, 0, 1, 20, 30, 0, 1};
    // Runs from -1 to 1 in x and y, which the viewport stretches over its whole 384 by 448 area.
    const std::vector<float> ndcSquare = {-1, -1, 0.5f, 1, 1, -1, 0.5f, 1,
                                          -1, 1,  0.5f, 1, 1, 1,  0.5f, 1};
    // With w at 1, a depth of -0.5 lies before the near plane, which Direct3D puts at 0, so
    // clipping leaves nothing.
    const std::vector<float> behind = {-1, -1, -0.5f, 1, 1, -1, -0.5f, 1, -1, 1, -0.5f, 1};
    struct Case {
        const char* name;
        D3DPRIMITIVETYPE type;
        const std::vector<float>& corners;
        bool pretransformed;
        D3DVIEWPORT9 viewport;
        // Areas are summed triangle by triangle, overlaps included. The fan over the strip's
        // corners shows it: its two triangles of 240000 overlap and leave part of the screen bare,
        // yet 480000 is expected.
        double area;
    } cases[] = {
        {"full-screen strip", D3DPT_TRIANGLESTRIP, fullStrip, true, screen, 480000},
        {"half off the screen", D3DPT_TRIANGLESTRIP, halfOff, true, screen, 240000},
        {"full screen in the field's viewport", D3DPT_TRIANGLESTRIP, fullStrip, true, field,
         384.0 * 448},
        {"two separate triangles", D3DPT_TRIANGLELIST, twoTriangles, true, screen, 100},
        {"a fan is its triangles", D3DPT_TRIANGLEFAN, fullStrip, true, screen, 480000},
        {"transformed square filling the viewport", D3DPT_TRIANGLESTRIP, ndcSquare, false, field,
         384.0 * 448},
        {"behind the near plane", D3DPT_TRIANGLELIST, behind, false, screen, 0},
        {"lines cover nothing", D3DPT_LINELIST, fullStrip, true, screen, 0},
    };
    // Four floats make a corner, so 16 floats pass as 4. The tolerance scales with the area, and
    // the small constant keeps it above zero where the area is 0.
    for (const Case& c : cases)
        EXPECT_NEAR(d3d9::CoveredArea(c.type, c.corners.data(), UINT(c.corners.size() / 4),
                                      c.pretransformed, identity(), c.viewport),
                    c.area, 1e-6 * c.area + 1e-9)
            << c.name;
}

} // namespace
