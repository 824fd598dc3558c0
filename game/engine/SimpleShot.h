// Enemy bullets: a bullet kind's picture and shape flying at a constant velocity, one that
// accelerates along its heading to a limit, and one that accelerates per axis and turns with its
// path; and the cell drawing the boss scripts share.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Shot.h"

namespace Qor {

class SimpleShot : public Shot {
public:
    // A kind the bank lacks gives no picture and no hit shape: it is never hit nor grazed.
    SimpleShot(const Angle& heading, int32_t bulletKind, float x, float y);

    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // Turns the shape too; the velocity stays.
    void SetAngle(const Angle& angle);
    // The new kind's picture and shape; the shape is not turned (SetAngle after, if needed).
    void SetKind(int32_t bulletKind);

    Vesk::Ptr<Vesk::Game::Image> image;
    Angle heading;
    int32_t bulletKind;

private:
    void takeKind();
};

class AngleShot : public SimpleShot {
public:
    // Velocity speed × (cos, sin) of heading, whose vector form is cached into the caller's angle.
    // No acceleration; subclasses set acceleration and speedLimit themselves.
    AngleShot(Angle& heading, float speed, int32_t bulletKind, float x, float y);

    // While accelerating, the speed moves to the limit and the velocity follows the heading;
    // then the shot's movement.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float speed;
    // Change of speed per step; 0 leaves the velocity alone.
    float acceleration = 0.0f;
    float speedLimit = 0.0f;
};

class XYShot : public SimpleShot {
public:
    XYShot(float x, float y, float vx, float vy, float ax, float ay, float limitX, float limitY,
           int32_t bulletKind);

    // Each accelerating axis moves to its limit, and the bullet turns to its new velocity.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    float ax;
    float ay;
    float limitX;
    float limitY;
};

// The width × 64 cell of image at (srcX, srcY) centred on (x, y); nothing for an empty image.
void DrawCentredCell(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
                     int32_t srcX, int32_t srcY, int32_t width, float x, float y);

} // namespace Qor
