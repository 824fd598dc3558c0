// Another image drawn with its colours multiplied by one colour.
#pragma once

#include "Image.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

// Tints do not nest: the innermost image that sets one decides the colour.
class ColorImage : public Image {
public:
    ColorImage(Ptr<Image> image, D3DCOLOR colour);
    uint32_t GetWidth() override { return image->GetWidth(); }
    uint32_t GetHeight() override { return image->GetHeight(); }
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;

    Ptr<Image> image;
    D3DCOLOR colour;
};

} // namespace Vesk::Game

template <> struct Vesk::CounterAllocator<Vesk::Game::ColorImage, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::Game::ColorImage>;
};
