// The enemy sheets of the image registry (ids 100 to 108), and the explosion left by an enemy
// killed by damage: frames of sheet 100, on effect layer 3.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"

namespace Qor {

constexpr int kVanishSheetId = 100;

// Binds the nine enemy sheets in id order; an id already bound keeps its image, so calling it
// again loads nothing.
void RegisterEnemyImages();
// Frame n of the explosion, a new view of sheet 100 on every call; empty while 100 is unbound.
Vesk::Ptr<Vesk::Game::Image> GetVanishFrame(int32_t n);

class EnemyVanishEffect : public Effect {
public:
    static constexpr int32_t kFrames = 30;

    // Starts "sound/vanish.wav", heard once however many enemies die in one step.
    EnemyVanishEffect(float x, float y);

    // Erased in the update that reaches the last frame.
    void Update() override;
    // Additive, centred 64 pixels above the position.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    // The explosion frame shown.
    int32_t vanishFrame = 0;
};

} // namespace Qor
