// A solid rectangle of one colour.
#pragma once

#include "Image.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

class FillImage : public Image {
public:
    FillImage(uint32_t width, uint32_t height, D3DCOLOR colour);
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    // Untextured: the colour is the fill colour times the context's colour.
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;

    uint32_t width;
    uint32_t height;
    D3DCOLOR colour;
};

} // namespace Vesk::Game

template <> struct Vesk::CounterAllocator<Vesk::Game::FillImage, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::Game::FillImage>;
};
