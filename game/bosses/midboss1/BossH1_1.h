// The stage-1 mid-boss's first phase: the eye opens over 50 steps, out of reach, then fires
// aimed lines and five-fold rings.
#pragma once

#include "game/bosses/midboss1/BossH1Base.h"

namespace Qor {

class BossH1_1 final : public BossH1Base {
public:
    // At (270, 110), no hit shape yet; every shot still flying turns into an item.
    BossH1_1();
    void Run() noexcept override;
    // Until frame 50 the eye widening from a slit, its pupil's sideways look growing with it;
    // then the open eye.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;
    STGScene* CreateNext() override;
};

} // namespace Qor
