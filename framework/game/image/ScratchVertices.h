// A private copy of a vertex list for images that rewrite texture coordinates on the way through:
// on the stack for short lists, on the heap for long ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "framework/game/graphics/VertexAccepter.h"

namespace Vesk::Game {

template <class V> class ScratchVertices {
public:
    static constexpr uint32_t kStackVertices = 512;

    ScratchVertices(const V* source, D3DPRIMITIVETYPE type, uint32_t count)
        : size(VerticesOf(type, count)) {
        if (size >= kStackVertices) heap.reset(new V[size]);
        data = heap ? heap.get() : local;
        std::memcpy(data, source, size * sizeof(V));
    }
    ScratchVertices(const ScratchVertices&) = delete;
    ScratchVertices& operator=(const ScratchVertices&) = delete;

    V* begin() { return data; }
    V* end() { return data + size; }
    const V* get() const { return data; }

private:
    uint32_t size;
    V local[kStackVertices];
    std::unique_ptr<V[]> heap;
    V* data;
};

} // namespace Vesk::Game
