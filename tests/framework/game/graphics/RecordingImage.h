// An image that records every vertex list it is asked to draw, with the blend mode and colour of
// the 2D context whose sink it was handed (none when it was handed no sink).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/Image.h"

namespace GraphicsTesting {

class RecordingImage : public Vesk::Game::Image {
public:
    struct Call {
        std::vector<Vesk::Game::Vertex2D> vertices;
        D3DPRIMITIVETYPE type;
        uint32_t count;
        // The context's state at the call; 0 for both without a sink.
        int32_t blend;
        D3DCOLOR colour;
    };

    RecordingImage(uint32_t w, uint32_t h) : w(w), h(h) {}
    uint32_t GetWidth() override { return w; }
    uint32_t GetHeight() override { return h; }
    void DrawVertices(Vesk::Game::VertexAccepter* accepter, const Vesk::Game::Vertex2D* v,
                      D3DPRIMITIVETYPE type, uint32_t count) override {
        const Vesk::Game::Graphics2D* owner = accepter ? accepter->owner : nullptr;
        calls.push_back(
            {std::vector<Vesk::Game::Vertex2D>(v, v + Vesk::Game::VerticesOf(type, count)), type,
             count, owner ? owner->blend : 0, owner ? owner->colour : 0u});
    }
    // Recorded as 2D vertices at rhw 1.
    void DrawVertices3D(Vesk::Game::VertexAccepter3D*, const Vesk::Game::Vertex3D* v,
                        D3DPRIMITIVETYPE type, uint32_t count) override {
        std::vector<Vesk::Game::Vertex2D> flat;
        for (uint32_t i = 0; i < Vesk::Game::VerticesOf(type, count); ++i)
            flat.push_back({v[i].x, v[i].y, v[i].z, 1, v[i].diffuse, v[i].u, v[i].v});
        calls.push_back({flat, type, count, 0, 0u});
    }

    std::vector<Call> calls;
    uint32_t w, h;
};

} // namespace GraphicsTesting
