// The stage-1 boss's closing scene: the long closing, then the stage clear.
#pragma once

#include "game/bosses/FinScene.h"

namespace Qor {

class Boss1_fin final : public Stage1FinScene {
public:
    Boss1_fin(float x, float y, ImagePtr sky);
    // Finishes in its 173rd step.
    void Run() noexcept override;
};

} // namespace Qor
