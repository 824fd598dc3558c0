// The stage-1 boss's phases: the night sky and clouds of the stage behind them, the boss sheet,
// and the six-eyed sprite whose eyes open during the first phase.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/BossScene.h"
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

class Boss1Base : public BossScene {
public:
    // Steps the eyes take to open.
    static constexpr int32_t kOpeningSteps = 20;

    // A later phase, built where the previous one died: the shots still flying vanish without
    // items, the clouds are loaded again and the boss goes home to (270, 120) in 60 steps.
    Boss1Base(int32_t hp, float x, float y, Vesk::Ptr<Vesk::Game::Image> sheet,
              Vesk::Ptr<Vesk::Game::Image> sky);

    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // Open eyes, the pupils turned to the player.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

    // Released in reverse order: sheet, clouds, sky.
    Vesk::Ptr<Vesk::Game::Image> sky;
    Vesk::Ptr<Vesk::Game::Image> clouds;
    Vesk::Ptr<Vesk::Game::Image> sheet;

protected:
    // The first phase: all three images loaded, nothing cleared, no move.
    Boss1Base(int32_t hp, float x, float y);

    // The heading from the boss to the player, now.
    Angle aimAtPlayer() const;
    // Two draws: toward x = 270 by 60 to 120 pixels, to a height of 100 to 140, in 60 steps.
    void randomMove();
    // Vulnerable from now on.
    void vulnerable() { invincible = false; }
    void stop() { vx = vy = 0.0f; }
    // Clears; waits 2; clears; waits 58.
    void standardPrologue();
    // The next phase at the boss's position with the sheet and the sky.
    template <class Next> STGScene* nextPhase() const { return new Next(x, y, sheet, sky); }
    // The body, then, from opened 1, the whites and the pupils, opened / kOpeningSteps of their
    // width; fully open (kOpeningSteps) the pupils look at the player.
    void drawSprite(Vesk::Game::Graphics2D* graphics, int32_t opened);
};

} // namespace Qor
