// An image that records every vertex list it is asked to draw, with the state of the sink it was
// handed (blend and colour of its context, tint, viewport and, in 3D, camera; all zero when it
// was handed no sink). While a draw recorder lives, each draw goes into its record too.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/Image.h"

namespace GraphicsTesting {

class RecordingImage : public Vesk::Game::Image {
public:
    struct Call : DrawState {
        std::vector<Vesk::Game::Vertex2D> vertices;
        D3DPRIMITIVETYPE type;
        uint32_t count;
    };

    RecordingImage(uint32_t w, uint32_t h) : w(w), h(h) {}
    uint32_t GetWidth() override { return w; }
    uint32_t GetHeight() override { return h; }
    void DrawVertices(Vesk::Game::VertexAccepter* accepter, const Vesk::Game::Vertex2D* v,
                      D3DPRIMITIVETYPE type, uint32_t count) override {
        record(std::vector<Vesk::Game::Vertex2D>(v, v + Vesk::Game::VerticesOf(type, count)), type,
               count, StateOf(accepter));
    }
    // Recorded as 2D vertices at rhw 1.
    void DrawVertices3D(Vesk::Game::VertexAccepter3D* accepter, const Vesk::Game::Vertex3D* v,
                        D3DPRIMITIVETYPE type, uint32_t count) override {
        record(Flatten(v, type, count), type, count, StateOf(accepter));
    }

    std::vector<Call> calls;
    uint32_t w, h;

private:
    void record(std::vector<Vesk::Game::Vertex2D> vertices, D3DPRIMITIVETYPE type, uint32_t count,
                const DrawState& state) {
        if (DrawRecorder* recorder = DrawRecorder::Active())
            recorder->entries.push_back({this, nullptr, vertices, type, count, state});
        calls.push_back({state, std::move(vertices), type, count});
    }
};

} // namespace GraphicsTesting
