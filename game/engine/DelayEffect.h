// A bullet held back for a number of steps while its kind's spawn picture shrinks on the spot,
// then handed to the enemy-shot list.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"

namespace Qor {

class SimpleShot;

class DelayEffect : public Effect {
public:
    // On the shot's position; owns the shot until it is released. frames <= 0 releases it in
    // the first update.
    DelayEffect(int32_t bulletKind, SimpleShot* shot, int32_t frames);
    // A shot never released is deleted with the effect and never enters play.
    ~DelayEffect() override;

    // Released in the update whose frame reaches frames, and the effect erased.
    void Update() override;
    // The spawn picture at scale, fading in; blend and colour back to their defaults.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // Null once released.
    SimpleShot* shot;
    int32_t frames;
    Vesk::Ptr<Vesk::Game::Image> spawnImage;
    float scale;
};

} // namespace Qor
