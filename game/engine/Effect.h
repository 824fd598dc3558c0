// Effect base: a sprite without a hit shape, drawn on one of the play screen's eight layers.
#pragma once

#include <cstdint>

#include "game/engine/Sprite.h"
#include "game/engine/StateHash.h"

namespace Qor {

// Layer 6 is updated but never drawn; layer 7 lies over the HUD.
constexpr int32_t kEffectLayers = 8;
// Pending delayed shots; ClearEnemyShots with all clears it.
constexpr int32_t kShotEffectLayer = 5;

class Effect : public Sprite {
public:
    void AddToHash(StateHash& hash) const override {
        Sprite::AddToHash(hash);
        hash.Add("layer", layer);
    }

    // 0..7: the list AddEffect puts it in.
    int32_t layer;

protected:
    Effect(float x, float y, int32_t layer) : Sprite(x, y), layer(layer) {}
};

} // namespace Qor
