// Ship 1's option laser: a piercing beam from the option up to the top of the field, switched
// on and off by the ship; it never leaves the field and is never erased.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/PShot.h"

namespace Qor {

class LaserPShot : public PShot {
public:
    LaserPShot(Vesk::Ptr<Vesk::Game::Image> muzzle, Vesk::Ptr<Vesk::Game::Image> beam, float x,
               float y);
    // Strength up while active, down otherwise, 0 while the ship dies; at 0 no shape.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    static constexpr int32_t kFullLevel = 20;

    // The option it starts from; set by the ship every step.
    float anchorX;
    float anchorY;
    Vesk::Ptr<Vesk::Game::Image> muzzleImage;
    Vesk::Ptr<Vesk::Game::Image> beamImage;
    // Made once, resized every step it is on.
    Vesk::Ptr<Shape, 0> beamShape;
    int32_t level = 0;
    bool active = false;

private:
    void aim();
};

// The 8 x 576 beam: a gradient of seven fills, brightest in the two middle columns.
Vesk::Ptr<Vesk::Game::Image> MakeBeamImage();

} // namespace Qor
