// The final boss's closing scene: the long closing over the arena, then the end of the run.
#pragma once

#include "game/bosses/FinScene.h"

namespace Qor {

class Boss3_fin final : public FinScene {
public:
    // circle1 handed over by the last phase; the second circle loaded after the effects.
    Boss3_fin(float x, float y, ImagePtr circle1);
    // Finishes in its 173rd step.
    void Run() noexcept override;
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;

    ImagePtr circle1;
    ImagePtr circle2;
};

} // namespace Qor
