/*
 * Draws the caller's vertices in one colour by handing them to the accepter with no texture. Both
 * drawing methods share one helper, which sets the accepter's tint for a single call.
 */
#include "FillImage.h"

#include "framework/game/graphics/VertexAccepter.h"

namespace Vesk::Game {
namespace {

template <class Accepter, class V>
void fill(Accepter* accepter, D3DCOLOR colour, const V* vertices, D3DPRIMITIVETYPE type,
          uint32_t count) {
    accepter->tint = colour;
    accepter->Accept(Ptr<IDirect3DTexture9>(), vertices, type, count);
    // The accepter belongs to the caller; a tint left on it would colour whatever is accepted
    // next.
    accepter->tint = 0xFFFFFFFF;
}

} // namespace

FillImage::FillImage(uint32_t width, uint32_t height, D3DCOLOR colour)
    : width(width), height(height), colour(colour) {}

void FillImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                             D3DPRIMITIVETYPE type, uint32_t count) {
    fill(accepter, colour, vertices, type, count);
}

void FillImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                               D3DPRIMITIVETYPE type, uint32_t count) {
    fill(accepter, colour, vertices, type, count);
}

} // namespace Vesk::Game
