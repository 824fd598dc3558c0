// Several images at offsets shown as one picture (strings of glyph cells, composed labels).
#pragma once

#include "Image.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

struct PluralImageInfo {
    Ptr<Image> image;
    uint32_t x = 0;
    int32_t y = 0;
};

class PluralImage : public Image {
public:
    // The members are copied: later changes to the caller's array do not reach the image.
    PluralImage(const Array<PluralImageInfo>& members, uint32_t width, uint32_t height);
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    // Each member draws the whole quad with its picture at its offset; border addressing leaves
    // the rest of the quad transparent.
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;
    // Plain drawing draws each member by itself (mirrored: mirrored within the composite).
    void Draw(VertexAccepter* accepter, float x, float y, bool mirror) override;

    Array<PluralImageInfo> members;
    uint32_t width;
    uint32_t height;
};

} // namespace Vesk::Game

template <> struct Vesk::CounterAllocator<Vesk::Game::PluralImage, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::Game::PluralImage>;
};
