// The stage-2 boss's closing scene: the long closing over the stage-2 corridor, drawn from the
// record the last phase hands over, then the stage clear.
#pragma once

#include "game/bosses/FinScene.h"
#include "game/bosses/boss2/Boss2Data.h"

namespace Qor {

class Boss2_fin final : public FinScene {
public:
    Boss2_fin(float x, float y, Vesk::Ptr<Boss2Data> record);
    // Finishes in its 173rd step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;

    Vesk::Ptr<Boss2Data> record;
};

} // namespace Qor
