// The final boss's arena: a dark ground rising into the distance under two magic circles that
// turn against each other and pulse, drawn by the play screen's frame counter.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"

#include "framework/game/graphics/VertexAccepter.h"

namespace Vesk::Game {
class Graphics3D;
}

namespace Qor {

// A strip of two triangles without a texture, each vertex colour times fill.
void DrawBoss3Fill(Vesk::Game::Graphics3D* graphics, const Vesk::Game::Vertex3D (&quad)[4],
                   D3DCOLOR fill);
// The arena's camera, then the ground in the context's blend.
void DrawBoss3Ground(Vesk::Game::Graphics3D* graphics);
// A white sheet just over the ground, of that alpha (0 to 255).
void DrawBoss3WhiteOverlay(Vesk::Game::Graphics3D* graphics, uint8_t alpha);
// Additive from here on: both circles at the play screen's frame, their size times grow; a
// missing image is skipped.
void DrawBoss3Circles(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& circle1,
                      const Vesk::Ptr<Vesk::Game::Image>& circle2, int32_t frame, float grow);
// The whole arena: ground and circles at full size.
void DrawBoss3Background(Vesk::Game::Graphics3D* graphics,
                         const Vesk::Ptr<Vesk::Game::Image>& circle1,
                         const Vesk::Ptr<Vesk::Game::Image>& circle2, int32_t frame);

} // namespace Qor
