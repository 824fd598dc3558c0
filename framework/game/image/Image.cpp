/*
 * Turns each shared drawing operation into one four-corner strip and passes it to the image's own
 * DrawVertices. Part operations first go through clipPart, which gives the clipped size and
 * texture coordinates; rotated ones become the transformed kind. Sizes come from the virtual
 * GetWidth and GetHeight, so a wrapper that reports another size is stretched with no more code.
 */
#include "Image.h"

#include <cmath>
#include <utility>

#include "framework/game/graphics/VertexAccepter.h"

namespace Vesk::Game {
namespace {

// Texture coordinates of the quad's sides; left greater than right draws the picture mirrored.
struct TexRect {
    float left, right, top, bottom;
};

TexRect wholeImage(bool mirror) {
    return mirror ? TexRect{1.0f, 0.0f, 0.0f, 1.0f} : TexRect{0.0f, 1.0f, 0.0f, 1.0f};
}

// Four corners in strip order, white, at depth 0.
void emit(Image* image, VertexAccepter* accepter, const float (&x)[4], const float (&y)[4],
          const TexRect& t) {
    Vertex2D v[4] = {{x[0], y[0], 0.0f, 1.0f, 0xFFFFFFFF, t.left, t.top},
                     {x[1], y[1], 0.0f, 1.0f, 0xFFFFFFFF, t.right, t.top},
                     {x[2], y[2], 0.0f, 1.0f, 0xFFFFFFFF, t.left, t.bottom},
                     {x[3], y[3], 0.0f, 1.0f, 0xFFFFFFFF, t.right, t.bottom}};
    // The count is in primitives: two triangles made from the four vertices.
    image->DrawVertices(accepter, v, D3DPT_TRIANGLESTRIP, 2);
}

void emitRect(Image* image, VertexAccepter* accepter, float left, float top, float right,
              float bottom, const TexRect& t) {
    // A 32 x 16 picture at (10, 20) gets corners (9.5, 19.5) and (41.5, 35.5); both sides shift,
    // so the size stays 32 x 16.
    emit(image, accepter, {left - 0.5f, right - 0.5f, left - 0.5f, right - 0.5f},
         {top - 0.5f, top - 0.5f, bottom - 0.5f, bottom - 0.5f}, t);
}

void emitTransformed(Image* image, VertexAccepter* accepter, float x, float y, float a, float b,
                     float halfWidth, float halfHeight, const TexRect& t) {
    const float dx[4] = {-halfWidth, halfWidth, -halfWidth, halfWidth};
    const float dy[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        // A 20 x 10 picture turned a quarter has a 0 and b 1: its top-left offset (-10, -5) goes
        // to (5, -10), the top right, before the half pixel comes off.
        px[i] = x + dx[i] * a - dy[i] * b - 0.5f;
        py[i] = y + dx[i] * b + dy[i] * a - 0.5f;
    }
    emit(image, accepter, px, py, t);
}

// Clips the rectangle to the image; false when both sides are left without pixels (a rectangle
// with only one empty side is still drawn). Sets the rectangle's texture coordinates.
bool clipPart(Image* image, int32_t& sx, int32_t& sy, int32_t& sw, int32_t& sh, bool mirror,
              TexRect* t) {
    int32_t width = int32_t(image->GetWidth()), height = int32_t(image->GetHeight());
    // The size shrinks before the start is zeroed: x -10 with width 30 becomes 0 with width 20.
    // The caller's drawing position does not move to make up for it.
    if (sx < 0) sw += sx, sx = 0;
    if (sy < 0) sh += sy, sy = 0;
    if (sx + sw > width) sw = width - sx;
    if (sy + sh > height) sh = height - sy;
    // A 0 x 0 image, such as one whose stream did not open, ends here, ahead of the divisions
    // below.
    if (sw <= 0 && sh <= 0) return false;
    float inverseWidth = 1.0f / float(image->GetWidth());
    float inverseHeight = 1.0f / float(image->GetHeight());
    *t = TexRect{float(sx) * inverseWidth, float(sx + sw) * inverseWidth, float(sy) * inverseHeight,
                 float(sy + sh) * inverseHeight};
    if (mirror) std::swap(t->left, t->right);
    return true;
}

void rotation(float angle, float scale, float* a, float* b) {
    *a = std::cos(angle);
    *b = std::sin(angle);
    // The scale goes into both factors, so angle 0 at scale 2 gives a 2 and b 0, and corner
    // offsets double.
    if (scale != 1.0f) *a *= scale, *b *= scale;
}

} // namespace

void Image::Draw(VertexAccepter* accepter, float x, float y, bool mirror) {
    emitRect(this, accepter, x, y, x + float(GetWidth()), y + float(GetHeight()),
             wholeImage(mirror));
}

void Image::DrawPart(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     float x, float y, bool mirror) {
    TexRect t;
    // clipPart changes the rectangle in place, so the size drawn below is the clipped one.
    if (!clipPart(this, sx, sy, sw, sh, mirror, &t)) return;
    emitRect(this, accepter, x, y, x + float(sw), y + float(sh), t);
}

void Image::DrawStretched(VertexAccepter* accepter, float left, float top, float right,
                          float bottom) {
    emitRect(this, accepter, left, top, right, bottom, wholeImage(false));
}

void Image::DrawPartStretched(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                              int32_t sh, float left, float top, float right, float bottom) {
    TexRect t;
    // What survives clipping is stretched over the whole target rectangle.
    if (!clipPart(this, sx, sy, sw, sh, false, &t)) return;
    emitRect(this, accepter, left, top, right, bottom, t);
}

void Image::DrawQuad(VertexAccepter* accepter, float x0, float y0, float x1, float y1, float x2,
                     float y2, float x3, float y3) {
    emit(this, accepter, {x0, x1, x2, x3}, {y0, y1, y2, y3}, wholeImage(false));
}

void Image::DrawPartQuad(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                         float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                         float y3) {
    TexRect t;
    if (!clipPart(this, sx, sy, sw, sh, false, &t)) return;
    emit(this, accepter, {x0, x1, x2, x3}, {y0, y1, y2, y3}, t);
}

void Image::DrawRotated(VertexAccepter* accepter, float x, float y, float angle, float scale,
                        bool mirror) {
    float a, b;
    rotation(angle, scale, &a, &b);
    // A virtual call, so a class that overrides DrawTransformed changes rotated drawing too.
    DrawTransformed(accepter, x, y, a, b, mirror);
}

void Image::DrawPartRotated(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                            int32_t sh, float x, float y, float angle, float scale, bool mirror) {
    float a, b;
    rotation(angle, scale, &a, &b);
    DrawPartTransformed(accepter, sx, sy, sw, sh, x, y, a, b, mirror);
}

void Image::DrawTransformed(VertexAccepter* accepter, float x, float y, float a, float b,
                            bool mirror) {
    emitTransformed(this, accepter, x, y, a, b, float(GetWidth()) / 2.0f, float(GetHeight()) / 2.0f,
                    wholeImage(mirror));
}

void Image::DrawPartTransformed(VertexAccepter* accepter, int32_t sx, int32_t sy, int32_t sw,
                                int32_t sh, float x, float y, float a, float b, bool mirror) {
    TexRect t;
    if (!clipPart(this, sx, sy, sw, sh, mirror, &t)) return;
    // The centre of the clipped part, not of the requested one, lands on (x, y).
    emitTransformed(this, accepter, x, y, a, b, float(sw) / 2.0f, float(sh) / 2.0f, t);
}

} // namespace Vesk::Game
