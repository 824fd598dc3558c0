// The stage-1 mid-boss's closing scene: the short closing, 30 point items where the eye died,
// then the second half of stage 1.
#pragma once

#include "game/bosses/FinScene.h"

namespace Qor {

class BossH1_fin final : public Stage1FinScene {
public:
    BossH1_fin(float x, float y, ImagePtr sky);
    // Finishes in its 53rd step.
    void Run() noexcept override;
    STGScene* CreateNext() override;
};

} // namespace Qor
