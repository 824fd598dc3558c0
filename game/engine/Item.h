// Every collectable of the play field: point items, boss rewards and the dream items that feed
// the barrier gauge. An item pops out along a decelerating path before it can be picked up.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Character.h"

namespace Qor {

class Item : public Character {
public:
    // Steps of the pop, during which the item has no hit shape (1 for kinds 7 and 8).
    static constexpr int32_t kPopSteps = 40;

    // At (x, y), popping by about (dx, dy). Kinds 0 to 2 draw two random numbers for their spin.
    Item(float x, float y, float dx, float dy, int32_t kind);

    // The pop, then the fall or the flight to the player; erased below the field while falling,
    // and dream items as soon as the player starts dying.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // 0..8.
    int32_t kind;
    Vesk::Ptr<Vesk::Game::Image> image;
    // Drawn under image; kinds 0 to 2 only.
    Vesk::Ptr<Vesk::Game::Image> glowImage;
    // Added to the velocity every step.
    float ax;
    float ay;
    // Counts down every step, on below 0; the pop ends at 0.
    int32_t popTimer = kPopSteps;
    // 0 while not flying to the player.
    float homingSpeed = 0.0f;
    // Turning of image, kinds 0 to 2.
    Angle spin;
    Angle spinStep;

private:
    void takeImages();
    void home();
};

} // namespace Qor
