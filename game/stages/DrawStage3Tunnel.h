// Stage 3's scenery: a tube of the vortex texture seen from inside, its far half fading out,
// its texture streaming toward the viewer. The final boss's opening flies out of the same tube.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include <d3d9.h>

namespace Vesk::Game {
class Graphics3D;
}

namespace Qor {

// The far ring of the stage's tube.
constexpr D3DCOLOR kTunnelFarBlack = 0xFF000000u;

// The texture's v at the near ring after that many steps: 6/256 a step, wrapping after 8 whole
// repeats (2048 / 6 steps), so the wrap does not show.
float Stage3TunnelScroll(int32_t steps);

// The camera on the tube's axis, 20 in front of its near end, looking down it; the texture
// wraps. farZ: the far clip distance.
void SetStage3TunnelCamera(Vesk::Game::Graphics3D* graphics, float farZ);

// The tube of radius 128 from z = -shift to 1200 - shift in two sections of 600: the near one
// white, the far one shading from white to farColour. scroll: v at the near ring, two texture
// repeats per section. Nothing for an empty image.
void DrawStage3Tunnel(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
                      float scroll, float shift, D3DCOLOR farColour);

} // namespace Qor
