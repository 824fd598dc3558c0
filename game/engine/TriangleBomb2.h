// Ship 1's bomb: one of six spinning triangles thrown outward, speeding up for 30 steps.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"

namespace Qor {

class TriangleBomb2 : public Bomb {
public:
    // Radius 143, power 2, at speed 4 along the heading.
    TriangleBomb2(Angle& heading, Vesk::Ptr<Vesk::Game::Image> image, float x, float y);
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> image;
    Angle heading;
};

} // namespace Qor
