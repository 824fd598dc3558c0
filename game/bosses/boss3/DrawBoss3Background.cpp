/*
 * Draws the arena in 3D as flat quads: a sloping ground, an optional white sheet over it and two
 * turning circles. DrawBoss3Ground comes first, since it sets the camera and the texture
 * addressing that the circles rely on. DrawBoss3Circles then switches the blend to additive and
 * leaves it so, which a caller drawing more afterwards must allow for.
 */
#include "game/bosses/boss3/DrawBoss3Background.h"

#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/image/FillImage.h"
#include "game/engine/Angle.h"
#include "game/engine/DetMath.h"

namespace Qor {

namespace {

// Untextured surfaces are drawn through a fill of the play field's size.
constexpr uint32_t kFieldWidth = 512;
constexpr uint32_t kFieldHeight = 576;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr D3DCOLOR kGroundNear = 0xFF640032u;
constexpr D3DCOLOR kGroundFar = 0xFF000000u;
constexpr D3DCOLOR kCircleColour = 0xFFB4B4B4u;

constexpr float kGroundHalfWidth = 512.0f;
constexpr float kGroundNearY = -200.0f;
constexpr float kGroundFarY = 0.0f;
constexpr float kGroundFarZ = 1500.0f;
// The overlay lies this much above the ground.
constexpr float kOverlayLift = 1.0f;

// The ground climbs from -200 to 0 over 1500 of depth and reaches this height at z 600. A circle's
// half size must therefore stay below 350, or its far edge dips under the ground.
constexpr float kCircleY = -120.0f;
constexpr float kCircleZ = 250.0f;
// UV corners lie this far from the centre, so the image shows a little smaller than the quad.
constexpr float kCorner = 0.75f;

using Quad = Vesk::Game::Vertex3D[4];

void drawGround(Vesk::Game::Graphics3D* graphics, float lift, D3DCOLOR nearColour,
                D3DCOLOR farColour, D3DCOLOR fill) {
    const float w = kGroundHalfWidth;
    const float nearY = kGroundNearY + lift;
    const float farY = kGroundFarY + lift;
    // All four vertices share one UV point: the fill has a single colour, so only the vertex
    // colours make the gradient.
    const Quad quad = {{-w, nearY, 0.0f, nearColour, 0.0f, 0.0f},
                       {w, nearY, 0.0f, nearColour, 0.0f, 0.0f},
                       {-w, farY, kGroundFarZ, farColour, 0.0f, 0.0f},
                       {w, farY, kGroundFarZ, farColour, 0.0f, 0.0f}};
    DrawBoss3Fill(graphics, quad, fill);
}

// The circle's image turned by angle radians about its centre.
void drawCircle(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
                float h, float angle) {
    if (!image) return;
    float s = 0.0f;
    float c = 0.0f;
    DetMath::SinCos(angle, s, c);
    // At angle 0 the corners map to (1.25, 0.5), (0.5, 1.25), (0.5, -0.25) and (-0.25, 0.5). These
    // lie outside the image, so without border addressing its edges would repeat or smear.
    const float kc = kCorner * c;
    const float ks = kCorner * s;
    const Quad quad = {{h, kCircleY, kCircleZ + h, kCircleColour, 0.5f + kc, 0.5f + ks},
                       {-h, kCircleY, kCircleZ + h, kCircleColour, 0.5f - ks, 0.5f + kc},
                       {h, kCircleY, kCircleZ - h, kCircleColour, 0.5f + ks, 0.5f - kc},
                       {-h, kCircleY, kCircleZ - h, kCircleColour, 0.5f - kc, 0.5f - ks}};
    image->DrawVertices3D(graphics->GetAccepter(), quad, D3DPT_TRIANGLESTRIP, 2);
}

} // namespace

void DrawBoss3Fill(Vesk::Game::Graphics3D* graphics, const Vesk::Game::Vertex3D (&quad)[4],
                   D3DCOLOR fill) {
    auto image = Vesk::MakePtr<Vesk::Game::FillImage>(kFieldWidth, kFieldHeight, fill);
    image->DrawVertices3D(graphics->GetAccepter(), quad, D3DPT_TRIANGLESTRIP, 2);
}

void DrawBoss3Ground(Vesk::Game::Graphics3D* graphics) {
    graphics->SetCameraPosition(0.0f, 25.0f, -50.0f);
    graphics->SetCameraTarget(0.0f, 0.0f, 25.0f);
    graphics->SetFieldOfView(kPi / 6.0f);
    graphics->SetDepthRange(1.0f, 2400.0f);
    graphics->SetTextureAddress(D3DTADDRESS_BORDER);
    drawGround(graphics, 0.0f, kGroundNear, kGroundFar, kWhite);
}

void DrawBoss3WhiteOverlay(Vesk::Game::Graphics3D* graphics, uint8_t alpha) {
    // Widened before the shift, so an alpha of 128 or more does not run into the sign bit of an
    // int: 128 gives 0x80FFFFFF. The white vertices leave that fill unchanged.
    drawGround(graphics, kOverlayLift, kWhite, kWhite, D3DCOLOR(alpha) << 24 | 0x00FFFFFFu);
}

void DrawBoss3Circles(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& circle1,
                      const Vesk::Ptr<Vesk::Game::Image>& circle2, int32_t frame, float grow) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    const float f = float(frame);
    // The half size swings between 85 and 95 over 140 frames: 95 at frame 35, 85 at frame 105,
    // before grow.
    const float h = (90.0f + 5.0f * DetMath::Sin(f * kPi / 70.0f)) * grow;
    // A full turn takes 500 frames.
    const float turn = f * 0.004f * kPi;
    drawCircle(graphics, circle1, h, -turn);
    drawCircle(graphics, circle2, h, turn);
}

void DrawBoss3Background(Vesk::Game::Graphics3D* graphics,
                         const Vesk::Ptr<Vesk::Game::Image>& circle1,
                         const Vesk::Ptr<Vesk::Game::Image>& circle2, int32_t frame) {
    DrawBoss3Ground(graphics);
    DrawBoss3Circles(graphics, circle1, circle2, frame, 1.0f);
}

} // namespace Qor
