/*
 * Draws one textured quad up to four times from back to front: the sky lowest, then the clouds at
 * three rising heights with low alpha. The motion comes from texture coordinates computed from
 * frame, so nothing is kept between calls. The same four vertices are edited in place between
 * draws, so the order of the steps matters.
 */
#include "game/stages/DrawStage1Background.h"

#include "framework/game/graphics/Graphics3D.h"
#include "game/engine/Angle.h"

namespace Qor {

namespace {

constexpr D3DCOLOR kNear = 0xFFFFFFFFu;
constexpr D3DCOLOR kFar = 0xFF000000u;
constexpr uint32_t kStripTriangles = 2;
constexpr int kCloudAlpha = 40;

// Replaces only the top byte, which is alpha in a D3DCOLOR, and keeps the RGB bytes: 40 becomes
// 0x28. alpha must lie in 0 to 255.
void setAlpha(Vesk::Game::Graphics3D* graphics, int alpha) {
    graphics->colour = (graphics->colour & 0x00FFFFFFu) | (D3DCOLOR(alpha) << 24);
}

void drawPlane(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
               const Vesk::Game::Vertex3D (&plane)[4]) {
    if (image)
        image->DrawVertices3D(graphics->GetAccepter(), plane, D3DPT_TRIANGLESTRIP, kStripTriangles);
}

// Every vertex of the plane to height y, its u moved by du.
void shift(Vesk::Game::Vertex3D (&plane)[4], float y, float du) {
    for (Vesk::Game::Vertex3D& v : plane) {
        v.y = y;
        v.u += du;
    }
}

} // namespace

void DrawStage1Background(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& sky,
                          const Vesk::Ptr<Vesk::Game::Image>& clouds, int32_t frame) {
    // Wraps after 1024 steps, where the mirrored texture repeats.
    const float s = float((7 * int64_t(frame)) % 1024) / 512.0f;
    graphics->SetCameraPosition(0.0f, 25.0f, 0.0f);
    graphics->SetCameraTarget(0.0f, 0.0f, 50.0f);
    graphics->SetFieldOfView(kPi / 4.0f);
    graphics->SetDepthRange(1.0f, 1200.0f);
    graphics->SetTextureAddress(D3DTADDRESS_MIRROR);
    Vesk::Game::Vertex3D plane[4] = {
        {-512.0f, -50.0f, 0.0f, kNear, -4.5f, s},
        {512.0f, -50.0f, 0.0f, kNear, 5.5f, s},
        {-512.0f, -50.0f, 1024.0f, kFar, -4.5f, s + 10.0f},
        {512.0f, -50.0f, 1024.0f, kFar, 5.5f, s + 10.0f},
    };
    drawPlane(graphics, sky, plane);
    setAlpha(graphics, kCloudAlpha);
    // Each cloud layer nearer the camera and shifted against the one below; u first 2 toward 0.
    plane[0].u += 2.0f;
    // The left edge goes from -4.5 to -2.5 and the right from 5.5 to 3.5, so the plane spans 6
    // texture widths instead of 10.
    plane[2].u += 2.0f;
    plane[1].u -= 2.0f;
    plane[3].u -= 2.0f;
    shift(plane, -30.0f, 0.0f);
    drawPlane(graphics, clouds, plane);
    shift(plane, -20.0f, -0.3f);
    drawPlane(graphics, clouds, plane);
    // shift adds to the u already there, so this layer lies 0.7 from the first one, not 0.4.
    shift(plane, -5.0f, -0.4f);
    drawPlane(graphics, clouds, plane);
    setAlpha(graphics, 255);
}

} // namespace Qor
