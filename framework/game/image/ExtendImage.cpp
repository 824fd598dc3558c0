/*
 * Forwards vertex lists unchanged to the wrapped image. Texture coordinates are fractions of the
 * picture, so they need no rescaling; the stretch comes from the size the shared drawing
 * operations read.
 */
#include "ExtendImage.h"

namespace Vesk::Game {

ExtendImage::ExtendImage(Ptr<Image> image, uint32_t width, uint32_t height)
    : image(std::move(image)), width(width), height(height) {}

void ExtendImage::DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices,
                               D3DPRIMITIVETYPE type, uint32_t count) {
    image->DrawVertices(accepter, vertices, type, count);
}

void ExtendImage::DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices,
                                 D3DPRIMITIVETYPE type, uint32_t count) {
    image->DrawVertices3D(accepter, vertices, type, count);
}

} // namespace Vesk::Game
