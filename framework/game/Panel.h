// A screen: updated every frame while on the Frame's panel stack, drawn bottom to top.
#pragma once

#include <cstdint>

#include "framework/core/Noncopyable.h"

namespace Vesk::Game {

class Graphics2D;
class Graphics3D;

class Panel : public Noncopyable {
public:
    virtual void Update() = 0;
    // Called before Draw2D, only while draws3D is set.
    virtual void Draw3D(Graphics3D*) {}
    virtual void Draw2D(Graphics2D* graphics) = 0;
    // The panel became the top again after the panels above it were removed.
    virtual void OnTop() {}
    // Another panel is about to be pushed on top of this one.
    virtual void OnCovered() {}

    uint8_t draws3D = 0;
    // Set by the panel itself or by Frame::CloseAllPanels; the panel leaves after the update pass.
    uint8_t closed = 0;

protected:
    Panel() = default;
    // Counter blocks destroy panels through their concrete type.
    ~Panel() = default;
};

} // namespace Vesk::Game
