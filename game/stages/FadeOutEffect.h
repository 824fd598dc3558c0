// A sprite's image left where the sprite was, fading out over a number of steps; the image is
// shared, so an animation keeps running while it fades.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"

namespace Qor {

class FadeOutEffect : public Effect {
public:
    // The spawner's position, image and layer; a duration below 1 is taken as 1.
    FadeOutEffect(float x, float y, int32_t layer, Vesk::Ptr<Vesk::Game::Image> image,
                  int32_t duration);

    // Erased in the step its age reaches the duration.
    void Update() override;
    // Centred, at an alpha falling from 255 toward 0 over the duration.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> image;
    int32_t duration;
};

} // namespace Qor
