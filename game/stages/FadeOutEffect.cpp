/*
 * Draw derives the alpha from the same frame count on which Update erases the effect, so the fade
 * and the object end together.
 */
#include "game/stages/FadeOutEffect.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"

namespace Qor {

FadeOutEffect::FadeOutEffect(float x, float y, int32_t layer, Vesk::Ptr<Vesk::Game::Image> image,
                             int32_t duration)
    : Effect(x, y, layer), image(std::move(image)), duration(std::max(duration, 1)) {}

void FadeOutEffect::Update() {
    Sprite::Update();
    if (frame == duration) Erase();
}

void FadeOutEffect::Draw(Vesk::Game::Graphics2D* graphics) {
    // With a duration of 30, frame 15 gives 255 - 127 = 128; the constructor's minimum of 1 keeps
    // the division valid.
    graphics->SetAlpha(std::clamp(255 - frame * 255 / duration, 0, 255));
    graphics->DrawCentered(image, x, y);
    graphics->SetAlpha(255);
}

void FadeOutEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("duration", duration);
}

} // namespace Qor
