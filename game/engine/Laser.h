// Straight lasers: a bar of fixed length on a base point that may first show a warning line, and
// a bar fired along a heading that grows to its length and travels on. Both are uncancellable,
// grazed again every 8 steps, and hit-tested with a rectangle along the bar.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Shot.h"

namespace Qor {

// What both kinds hold and draw: the laser kind's two pictures, a width, a length and a heading.
class Laser : public Shot {
public:
    // Across and along the bar for a drawn width and a length.
    static float RectangleWidth(float width);
    static float RectangleHeight(float length);

    void AddToHash(StateHash& hash) const override;

    // The end piece; the whole body of a short laser.
    Vesk::Ptr<Vesk::Game::Image> capImage;
    // The stretch between the end pieces, and the warning line.
    Vesk::Ptr<Vesk::Game::Image> bodyImage;
    float width;
    // The full length.
    float length;
    Angle heading;

protected:
    // A rectangle at angle 0 centred on (x, y); the pictures of laserKind (none for a kind the
    // bank lacks).
    Laser(float x, float y, float rectWidth, float rectHeight, float width, float length,
          int32_t laserKind, const Angle& heading);
    // The shape, when there is one, turned so that its height lies along the heading.
    void turnShape();
    // The two end pieces and the body between them, L long, additively; bodyExtra is added to
    // the body's height. Nothing without pictures.
    void drawBar(Vesk::Game::Graphics2D* graphics, float L, int32_t bodyExtra);
};

class PutLaser : public Laser {
public:
    // (x, y) is the base point. While warningFrames > 0 the laser has no shape and shows a line.
    PutLaser(float x, float y, float width, float length, int32_t laserKind, int32_t warningFrames,
             const Angle& heading);

    // The shape turns at once; the middle follows at the next update.
    void SetAngle(const Angle& angle);
    // The base moves with the velocity, the warning counts down (the rectangle comes when it
    // reaches 0), and the middle is put half the length along the heading.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    float baseX;
    float baseY;
    int32_t warningFrames;
};

class AngleLaser : public Laser {
public:
    static constexpr int32_t kLaserKind = 12;

    // Fired from (x, y): the middle of its first 5 pixels.
    AngleLaser(float x, float y, float width, float length, float speed, const Angle& heading);

    // The handles of a new laser start empty: nothing to clear.
    static void ClearMembers(void*) {}

    // Grows by speed (the tail staying) until length, then travels by speed.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    float currentLength;
    float speed;
};

} // namespace Qor
