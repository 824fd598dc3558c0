// The final boss: the base of its phases over the arena, with the two magic circles and the boss
// sheet handed from phase to phase; its sprite, picked by the boss's motion; and its sideways move
// between volleys.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/bosses/BossPhase.h"

namespace Qor {

class Sprite;

// One 128 x 64 cell of the sheet centred on (x, y): moving left below vx -0.001, moving right
// above 0.001, else the idle cells played forward and back, 4 frames each, by the frame f.
void DrawBoss3Sprite(Vesk::Game::Graphics2D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sheet,
                     float x, float y, float vx, int32_t f);

// The object moves at speed along heading (whose vector form it caches).
void SetVelocity(Sprite& object, Angle& heading, float speed);

// The final boss's x between 65.2 and 474.8 for a draw r, worked in double precision.
float WideRandomX(float r);

// A move of the boss's x alone, one draw: over the player (0 to 30 pixels right of it) in 90
// steps when toRandom is clear, else to randomX(r) in 80; toRandom then flips.
void MoveAlternately(BossScene& boss, bool& toRandom, float (*randomX)(float r) = WideRandomX);

// Across the middle line by 70 to 130 pixels, and up to 30 pixels toward the height of 110, in
// 80 steps; two draws, the x's first.
void SwingAcross(BossScene& boss);

class Boss3Base : public BossScene {
public:
    using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

    // The arena with both circles.
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

    ImagePtr circle1;
    ImagePtr circle2;
    ImagePtr sheet;

protected:
    // The first phase: placed by its row, the sheet and both circles loaded in that order. The
    // row's constructor steps are the derived class's, after its own images.
    explicit Boss3Base(const PhaseRow& row);
    // A later phase at (x, y) with the handed sheet and first circle: the second circle loaded
    // again, then the row's constructor steps.
    Boss3Base(const PhaseRow& row, float x, float y, ImagePtr sheet, ImagePtr circle1);

    // The next phase of the chain, where this one stands.
    template <class Next> STGScene* NextPhase() const { return new Next(x, y, sheet, circle1); }
    // The closing scene, where the boss died, with the first circle.
    template <class Fin> STGScene* Closing() const { return new Fin(x, y, circle1); }

    void stop() { vx = vy = 0.0f; }
};

} // namespace Qor
