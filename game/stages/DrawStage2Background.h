// Stage 2's scenery: a purple corridor, a floor and a ceiling streaming toward the viewer and
// darkening into the distance, seen by a camera that rolls slowly from side to side.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"

namespace Vesk::Game {
class Graphics3D;
}

namespace Qor {

// frame: the play screen's steps since the stage began, so the corridor runs on across the
// stage's scenes and bosses. An empty backdrop sets the camera and draws nothing.
void DrawStage2Background(Vesk::Game::Graphics3D* graphics,
                          const Vesk::Ptr<Vesk::Game::Image>& backdrop, int32_t frame);

} // namespace Qor
