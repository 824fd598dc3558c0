// The stage-1 boss: the base of its six phases, drawn as the six-eyed body whose eyes open during
// the first phase and then look at the player; and the helpers its bullets share.
#pragma once

#include <cstdint>

#include "game/bosses/Stage1BossBase.h"
#include "game/engine/Angle.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

// heading turned by degrees, clockwise on the screen for a positive turn.
inline Angle Turned(const Angle& heading, float degrees) {
    Angle turn(degrees);
    return heading + turn;
}

// The shot moves at speed along its heading (whose vector form it caches).
inline void SetSpeed(SimpleShot& shot, float speed) {
    shot.vx = speed * shot.heading.GetCos();
    shot.vy = speed * shot.heading.GetSin();
}

class Boss1Base : public Stage1BossBase {
public:
    // Steps the eyes take to open.
    static constexpr int32_t kOpeningSteps = 20;

    // Open eyes, the pupils turned to the player.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

protected:
    // The first phase: the boss sheet loaded.
    explicit Boss1Base(const PhaseRow& row);
    // A later phase with the handed boss sheet and sky.
    using Stage1BossBase::Stage1BossBase;

    void stop() { vx = vy = 0.0f; }
    // The body, then, from opened 1, the whites and the pupils at opened / kOpeningSteps of
    // their width; fully open (kOpeningSteps) the pupils look at the player. The eye cells are
    // made for the draw and released after it.
    void drawSprite(Vesk::Game::Graphics2D* graphics, int32_t opened);
};

} // namespace Qor
