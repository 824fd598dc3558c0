// The 2D drawing context of one frame: a sink with the current blend mode and colour.
#pragma once

#include <memory>

#include "VertexAccepter.h"

namespace Vesk::Game {

class Image;

// The values of a context's `blend`; any other value draws with the states the batch before left.
constexpr int32_t kBlendAlpha = 1;
constexpr int32_t kBlendAdditive = 2;
constexpr int32_t kBlendPremultiplied = 3; // one and inverse source alpha
constexpr int32_t kBlendMultiply = 4;

class Graphics2D {
public:
    explicit Graphics2D(Ptr<IDirect3DVertexBuffer9> vertexBuffer);
    // The sink flushes what is left, then its end may close the scene.
    ~Graphics2D();

    // Each value clamped to 0..255; alpha kept.
    void SetColor(int r, int g, int b);
    void SetAlpha(int a);
    // The image with its centre at (x, y), whole pixels left and up of it.
    void DrawCentered(const Ptr<Image>& image, float x, float y);
    // A different rectangle flushes what was drawn in the old one first.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    VertexAccepter* GetAccepter() const { return accepter.get(); }

    // One of the kBlend modes above; recorded with each new batch.
    int32_t blend = kBlendAlpha;
    // Multiplied into every vertex accepted.
    D3DCOLOR colour = 0xFFFFFFFF;
    std::unique_ptr<VertexAccepter> accepter;
};

} // namespace Vesk::Game
