// Ship 2's bomb: a circle laid where the ship was, growing to radius 200 in 15 steps and staying
// for 260. It damages nothing; the bomb pass turns the shots it touches into items.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Bomb.h"

namespace Qor {

class PutBomb : public Bomb {
public:
    // No hit shape before the first step; it never moves.
    PutBomb(float x, float y, Vesk::Ptr<Vesk::Game::Image> image);
    void Update() override;
    // Additive and tinted blue, fading over the last 30 steps.
    void Draw(Vesk::Game::Graphics2D* graphics) override;

    Vesk::Ptr<Vesk::Game::Image> image;
};

} // namespace Qor
