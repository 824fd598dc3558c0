// The one drawable type: a size and two vertex-list operations, plus the shared drawing
// operations that build a quad and hand it to the image with texture coordinates 0..1.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "framework/core/Noncopyable.h"

namespace Vesk::Game {

class VertexAccepter;
class VertexAccepter3D;
struct Vertex2D;
struct Vertex3D;

// Positions are in pixels; the operations that take a position subtract half a pixel so that
// texel centres fall on pixel centres (DrawQuad and DrawPartQuad use their corners as given).
// Part operations take a source rectangle in the image's pixels, clipped to the image.
class Image : public Noncopyable {
public:
    virtual ~Image() = default;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                              D3DPRIMITIVETYPE type, uint32_t count) = 0;
    virtual void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                D3DPRIMITIVETYPE type, uint32_t count) = 0;

    virtual void Draw(VertexAccepter* accepter, float x, float y, bool mirror);
    virtual void DrawPart(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                          float x, float y, bool mirror);
    virtual void DrawStretched(VertexAccepter* accepter, float left, float top, float right,
                               float bottom);
    virtual void DrawPartStretched(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                                   int32_t sh, float left, float top, float right, float bottom);
    // Corners in strip order: top-left, top-right, bottom-left, bottom-right.
    virtual void DrawQuad(VertexAccepter* accepter, float x0, float y0, float x1, float y1,
                          float x2, float y2, float x3, float y3);
    virtual void DrawPartQuad(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                              int32_t sh, float x0, float y0, float x1, float y1, float x2,
                              float y2, float x3, float y3);
    // Centred on (x, y), turned clockwise on screen by `angle` radians and scaled.
    virtual void DrawRotated(VertexAccepter* accepter, float x, float y, float angle, float scale,
                             bool mirror);
    virtual void DrawPartRotated(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                                 int32_t sh, float x, float y, float angle, float scale,
                                 bool mirror);
    // Centred on (x, y); a corner offset (dx, dy) goes to (dx a - dy b, dx b + dy a).
    virtual void DrawTransformed(VertexAccepter* accepter, float x, float y, float a, float b,
                                 bool mirror);
    virtual void DrawPartTransformed(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                                     int32_t sh, float x, float y, float a, float b, bool mirror);

protected:
    Image() = default;
};

} // namespace Vesk::Game
