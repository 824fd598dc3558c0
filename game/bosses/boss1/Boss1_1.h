// The stage-1 boss's first phase: it drifts in from above, takes the music over, opens its eyes
// and fires rings and aimed shots that split on their way.
#pragma once

#include "game/bosses/boss1/Boss1Base.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace Boss1_1Classes {

// An aimed shot that, each step it lives, may throw a delayed pair out sideways.
class DivShot : public SimpleShot {
public:
    DivShot(const Angle& heading, float x, float y);
    void Update() override;
};

} // namespace Boss1_1Classes

class Boss1_1 : public Boss1Base {
public:
    // Above the field at (270, -10), drifting down.
    Boss1_1();
    void Run() noexcept override;
    // The body alone until frame 70, the eyes opening over the next 19 frames.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;
    STGScene* CreateNext() override;

private:
    void ring();
};

} // namespace Qor
