// Base of the stage-1 boss families (the mid-boss's eye and the stage boss): the night sky, the
// clouds and the boss sheet over the stage-1 scenery, their two constructor patterns and the
// hand-over of the sheet and sky to the next phase or the closing scene.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/bosses/BossPhase.h"

namespace Qor {

class Stage1BossBase : public BossScene {
public:
    using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}

    // Released sheet, clouds, sky, in that order.
    ImagePtr sky;
    ImagePtr clouds;
    ImagePtr sheet;

protected:
    // A first phase: places itself, loads the sheet, the sky and the clouds in that order, then
    // the row's constructor steps.
    Stage1BossBase(const PhaseRow& row, const wchar_t* sheetName);
    // A later phase at (x, y) with the handed sheet and sky: the row's constructor steps, then
    // the clouds loaded again.
    Stage1BossBase(const PhaseRow& row, float x, float y, ImagePtr sheet, ImagePtr sky);

    // The next phase of the chain, where this one stands.
    template <class Next> STGScene* NextPhase() const { return new Next(x, y, sheet, sky); }
    // The closing scene, where the boss died, with the sky.
    template <class Fin> STGScene* Closing() const { return new Fin(x, y, sky); }
};

} // namespace Qor
