// Another image under another width and height: every drawing operation stretches it.
#pragma once

#include "Image.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

// The shared drawing operations size their quads and clip source rectangles with GetWidth and
// GetHeight, so part coordinates are in stretched pixels: for a 100-pixel image shown as 200,
// source x 50 to 100 covers u 0.25 to 0.5.
class ExtendImage : public Image {
public:
    ExtendImage(Ptr<Image> image, uint32_t width, uint32_t height);
    uint32_t GetWidth() override { return width; }
    uint32_t GetHeight() override { return height; }
    void DrawVertices(VertexAccepter* accepter, const Vertex2D* vertices, D3DPRIMITIVETYPE type,
                      uint32_t count) override;
    void DrawVertices3D(VertexAccepter3D* accepter, const Vertex3D* vertices, D3DPRIMITIVETYPE type,
                        uint32_t count) override;

    // Must be set: drawing uses it unchecked.
    Ptr<Image> image;
    uint32_t width;
    uint32_t height;
};

} // namespace Vesk::Game

template <> struct Vesk::CounterAllocator<Vesk::Game::ExtendImage, 0> {
    using Type = Vesk::CounterPoolAllocator<Vesk::Game::ExtendImage>;
};
