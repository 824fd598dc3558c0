// Stage 1's scenery: a night sky seen as a plane below the camera, streaming toward the viewer
// and darkening into the distance, with three thin cloud layers above it.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"

namespace Vesk::Game {
class Graphics3D;
}

namespace Qor {

// frame: the play screen's steps since the stage began, so the sky runs on across the stage's
// scenes. An empty handle skips its layers.
void DrawStage1Background(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sky,
                          const Vesk::Ptr<Vesk::Game::Image>& clouds, int32_t frame);

} // namespace Qor
