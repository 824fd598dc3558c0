// The stage-2 boss, a robed figure in the stage-2 corridor: the base of its six phases, each with
// a record of its own, drawn as the cell of the direction it moves in.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "game/bosses/BossPhase.h"
#include "game/bosses/boss2/Boss2Data.h"

namespace Qor {

// m bullets of kind, 360 / m apart from a random heading, at (x, y), with their sound: the rings of
// the needles and of the last phase.
void RandomRing(GamePanelProxy& owner, int32_t m, float speed, int32_t kind, float x, float y);

class Boss2Base : public BossScene {
public:
    using RecordPtr = Vesk::Ptr<Boss2Data>;

    // The corridor from the record's background, at the stage's frame.
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    void DrawOverlay(Vesk::Game::Graphics2D*) override {}
    // Moving left, moving right, or standing while |vx| <= 0.001.
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

    RecordPtr record;

protected:
    // At (x, y), or the row's start for a first phase: a fresh record, then the row's
    // constructor steps. A phase takes no record from its predecessor.
    explicit Boss2Base(const PhaseRow& row);
    Boss2Base(const PhaseRow& row, float x, float y);

    void stop() { vx = vy = 0.0f; }
    // The standard opening, then a stop.
    void openAndStop();
    // n pending shots of bulletKind from heading e on, 360 / n apart, each 15 pixels out along
    // its own heading; the headings add as angles.
    void ring(Angle e, int32_t n, int32_t bulletKind);

    // The next phase, or the closing scene, where this one stands, handed this record.
    template <class Next> STGScene* NextPhase() const { return new Next(x, y, record); }
};

} // namespace Qor
