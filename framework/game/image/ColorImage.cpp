/*
 * Draws the wrapped image with the accepter's tint set to one colour for the length of the call.
 * The tint is state on the accepter, so it is put back to white afterwards, not to its earlier
 * value.
 */
#include "ColorImage.h"

#include "framework/game/graphics/VertexAccepter.h"

namespace Vesk::Game {

ColorImage::ColorImage(Ptr<Image> image, D3DCOLOR colour)
    : image(std::move(image)), colour(colour) {}

void ColorImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                              D3DPRIMITIVETYPE type, uint32_t count) {
    accepter->tint = colour;
    image->DrawVertices(accepter, vertices, type, count);
    accepter->tint = 0xFFFFFFFF;
}

void ColorImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                D3DPRIMITIVETYPE type, uint32_t count) {
    accepter->tint = colour;
    image->DrawVertices3D(accepter, vertices, type, count);
    accepter->tint = 0xFFFFFFFF;
}

} // namespace Vesk::Game
