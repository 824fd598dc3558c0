// The explosion left by an enemy killed by damage: frames of sheet 100, on effect layer 3.
#pragma once

#include <cstdint>

#include "game/engine/Effect.h"

namespace Qor {

class EnemyVanishEffect : public Effect {
public:
    // Starts "sound/vanish.wav", heard once however many enemies die in one step.
    EnemyVanishEffect(float x, float y);

    void Draw(Vesk::Game::Graphics2D* graphics) override;

    // The explosion frame shown.
    int32_t vanishFrame = 0;
};

} // namespace Qor
