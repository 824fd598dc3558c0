// A laser whose body is the path its head has taken: a ring of the head's last positions, hit as
// a chain of small circles and drawn as one additive strip fading at both ends.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Shot.h"

namespace Qor {

class CurvedLaser : public Shot {
public:
    struct Position {
        float x = 0.0f;
        float y = 0.0f;
        // Direction of the move that made the point.
        Angle heading;
    };

    // The head starts at (x, y); a ring of n points (at least 2). Derived classes steer the head
    // with the velocity, or add to pendingX and pendingY, around Update.
    CurvedLaser(float x, float y, int32_t n, int32_t laserKind);

    // The sprite position holds the head's displacement during the update and is (0, 0)
    // between updates, so the circles sit at the points' own positions. Once the ring has
    // wrapped the laser goes when its tail is off the field.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // One circle per point, index for index; shared with the hit shape.
    Vesk::Array<Vesk::Ptr<Shape, 0>, 0> segmentShapes;
    float width = 10.0f;
    int32_t pointCount;
    Vesk::Array<Position, 0> points;
    // Added to the next move, then cleared.
    float pendingX = 0.0f;
    float pendingY = 0.0f;
    // The newest point.
    int32_t head = 0;
    Vesk::Ptr<Vesk::Game::Image> capImage;
    Vesk::Ptr<Vesk::Game::Image> bodyImage;
    // Every point in use: the ring has wrapped.
    bool full = false;

private:
    float circleRadius() const { return width * 0.5f * 0.8f; }
};

} // namespace Qor
