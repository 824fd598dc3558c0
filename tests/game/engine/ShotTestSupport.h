// The bullet and laser tests: a 2D context on the headless display, and the box and centre of a
// vertex list a recording image was handed.
#pragma once

#include <algorithm>
#include <memory>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/StateHash.h"
#include "tests/framework/game/graphics/RecordingImage.h"

namespace ShotTesting {

inline std::unique_ptr<Vesk::Game::Graphics2D> NewContext() {
    return std::unique_ptr<Vesk::Game::Graphics2D>(
        Vesk::Game::Graphics::GetInstance()->CreateGraphics2D());
}

struct Box {
    float left, top, right, bottom;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    float CentreX() const { return 0.5f * (left + right); }
    float CentreY() const { return 0.5f * (top + bottom); }
};

inline Box BoxOf(const GraphicsTesting::RecordingImage::Call& call) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vesk::Game::Vertex2D& v : call.vertices) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    return box;
}

// Whether change moves the object's state hash.
template <class T, class F> bool HashFollows(T& object, F change) {
    Qor::StateHash before;
    object.AddToHash(before);
    change(object);
    Qor::StateHash after;
    object.AddToHash(after);
    return before.value != after.value;
}

} // namespace ShotTesting
