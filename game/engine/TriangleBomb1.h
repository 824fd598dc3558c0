// Ship 1's slow-mode bomb: one large spinning triangle that rises faster and faster.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Bomb.h"

namespace Qor {

class TriangleBomb1 : public Bomb {
public:
    // Radius 220, power 5, rising at 1.
    TriangleBomb1(Vesk::Ptr<Vesk::Game::Image> image, float x, float y);
    void Update() override;
    // The picture twice, turning both ways.
    void Draw(Vesk::Game::Graphics2D* graphics) override;

    Vesk::Ptr<Vesk::Game::Image> image;
};

// Both triangle bombs: additive, the picture turned by +-spin x frame at the scale.
void DrawSpinningTriangles(Vesk::Game::Graphics2D* graphics, const Bomb& bomb,
                           const Vesk::Ptr<Vesk::Game::Image>& image, float spin, float scale);

} // namespace Qor
