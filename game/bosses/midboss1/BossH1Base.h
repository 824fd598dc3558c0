// The stage-1 mid-boss, an eye over the stage-1 scenery: the base of its four phases, drawn as
// the open eye whose pupil sits 5 pixels toward the player.
#pragma once

#include "game/bosses/Stage1BossBase.h"

namespace Qor {

class BossH1Base : public Stage1BossBase {
public:
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override;

protected:
    // The first phase: the eye sheet loaded.
    explicit BossH1Base(const PhaseRow& row);
    // A later phase with the handed eye sheet and sky.
    using Stage1BossBase::Stage1BossBase;

    // The eye white and the pupil cells of the sheet.
    static constexpr int32_t kCell = 64;
    static constexpr int32_t kPupilY = 64;
    // How far the pupil looks toward the player.
    static constexpr float kLook = 5.0f;
};

} // namespace Qor
