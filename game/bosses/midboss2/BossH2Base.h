// The stage-2 mid-boss, a pumpkin in the stage-2 corridor: the base of its four phases, with the
// backdrop and the pumpkin's sheet of three cells handed from phase to phase, and the random
// move that ends every firing cycle.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/bosses/BossPhase.h"

namespace Qor {

class BossH2Base : public BossScene {
public:
    using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // The cell of the direction the pumpkin moves in, the standing one while |vx| <= 0.001.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

    // Released pumpkin first.
    ImagePtr backdrop;
    ImagePtr pumpkin;

protected:
    // The first phase: places itself, loads the pumpkin then the backdrop, then the row's
    // constructor steps.
    explicit BossH2Base(const PhaseRow& row);
    // A later phase at (x, y) with the handed images, then the row's constructor steps.
    BossH2Base(const PhaseRow& row, float x, float y, ImagePtr pumpkin, ImagePtr backdrop);

    // The standard opening, then a stop.
    void OpenAndStop();
    // The random move, waited out.
    void RandomMove();

    // The next phase of the chain, where this one stands.
    template <class Next> STGScene* NextPhase() const { return new Next(x, y, pumpkin, backdrop); }
};

} // namespace Qor
