// The draw recorder: while one lives, every vertex list the 2D and 3D sinks accept is logged with
// its texture, the context's blend and colour, the sink's tint and viewport and, in 3D, the camera.
// Recording images (RecordingImage.h) log into the same record, so one list holds a frame's order.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/graphics/VertexAccepter.h"

namespace GraphicsTesting {

struct Viewport {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Viewport&) const = default;
};

struct Camera {
    float eye[3] = {}, target[3] = {}, up[3] = {};
    float fieldOfView = 0.0f, aspect = 0.0f, nearZ = 0.0f, farZ = 0.0f;
};

// A sink's and its context's state at one draw; all zero without a sink.
struct DrawState {
    int32_t blend = 0;
    D3DCOLOR colour = 0;
    D3DCOLOR tint = 0;
    Viewport viewport;
    // 3D sinks only.
    bool in3D = false;
    Camera camera;
};

inline DrawState StateOf(const Vesk::Game::VertexAccepter* sink) {
    DrawState s;
    if (!sink) return s;
    s.blend = sink->owner->blend;
    s.colour = sink->owner->colour;
    s.tint = sink->tint;
    s.viewport = {sink->viewportX, sink->viewportY, sink->viewportWidth, sink->viewportHeight};
    return s;
}

inline DrawState StateOf(const Vesk::Game::VertexAccepter3D* sink) {
    DrawState s;
    if (!sink) return s;
    s.blend = sink->owner->blend;
    s.colour = sink->owner->colour;
    s.tint = sink->tint;
    s.viewport = {sink->viewportX, sink->viewportY, sink->viewportWidth, sink->viewportHeight};
    s.in3D = true;
    s.camera = {{sink->eyeX, sink->eyeY, sink->eyeZ},
                {sink->targetX, sink->targetY, sink->targetZ},
                {sink->upX, sink->upY, sink->upZ},
                sink->fieldOfView,
                sink->aspect,
                sink->nearZ,
                sink->farZ};
    return s;
}

// 3D vertices are kept as 2D ones at rhw 1.
inline std::vector<Vesk::Game::Vertex2D> Flatten(const Vesk::Game::Vertex3D* v,
                                                 D3DPRIMITIVETYPE type, uint32_t count) {
    std::vector<Vesk::Game::Vertex2D> flat;
    for (uint32_t i = 0; i < Vesk::Game::VerticesOf(type, count); ++i)
        flat.push_back({v[i].x, v[i].y, v[i].z, 1, v[i].diffuse, v[i].u, v[i].v});
    return flat;
}

class DrawRecorder : public Vesk::Game::AcceptObserver {
public:
    struct Entry {
        // The recording image that drew this, or null for a list a sink accepted.
        const void* image;
        // Null: untextured (or a recording image).
        const IDirect3DTexture9* texture;
        std::vector<Vesk::Game::Vertex2D> vertices;
        D3DPRIMITIVETYPE type;
        uint32_t count;
        DrawState state;
    };

    DrawRecorder() : previous(Vesk::Game::acceptObserver), outer(active) {
        Vesk::Game::acceptObserver = this;
        active = this;
    }
    ~DrawRecorder() override {
        Vesk::Game::acceptObserver = previous;
        active = outer;
    }
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    void Accepted(const Vesk::Game::VertexAccepter& sink,
                  const Vesk::Ptr<IDirect3DTexture9>& texture, const Vesk::Game::Vertex2D* v,
                  D3DPRIMITIVETYPE type, uint32_t count) override {
        entries.push_back(
            {nullptr, texture.Get(),
             std::vector<Vesk::Game::Vertex2D>(v, v + Vesk::Game::VerticesOf(type, count)), type,
             count, StateOf(&sink)});
    }
    void Accepted(const Vesk::Game::VertexAccepter3D& sink,
                  const Vesk::Ptr<IDirect3DTexture9>& texture, const Vesk::Game::Vertex3D* v,
                  D3DPRIMITIVETYPE type, uint32_t count) override {
        entries.push_back(
            {nullptr, texture.Get(), Flatten(v, type, count), type, count, StateOf(&sink)});
    }

    // The recorder that logs now, if any (the innermost one).
    static DrawRecorder* Active() { return active; }

    std::vector<Entry> entries;

private:
    inline static DrawRecorder* active = nullptr;
    Vesk::Game::AcceptObserver* previous;
    DrawRecorder* outer;
};

} // namespace GraphicsTesting
