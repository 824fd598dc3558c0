/*
 * Draws one quad twice, as floor and ceiling; the camera's roll and the texture's scroll both come
 * from frame alone, so nothing is kept between calls.
 */
#include "game/stages/DrawStage2Background.h"

#include "framework/game/graphics/Graphics3D.h"
#include "game/engine/Angle.h"
#include "game/engine/DetMath.h"

namespace Qor {

namespace {

constexpr D3DCOLOR kNear = 0xFFFFFFFFu;
constexpr D3DCOLOR kFar = 0xFF000000u;
constexpr uint32_t kStripTriangles = 2;
// Steps of 6 units; the scroll and the roll both repeat whole after this many.
constexpr int64_t kPeriod = 3072;
constexpr float kMaxRoll = kPi / 16.0f;

} // namespace

void DrawStage2Background(Vesk::Game::Graphics3D* graphics,
                          const Vesk::Ptr<Vesk::Game::Image>& backdrop, int32_t frame) {
    // Widened to 64 bits so that 6 times a large frame cannot overflow. A full cycle takes 512
    // steps: at frame 128, p is 768, a quarter of 3072, and the roll is at its peak of pi / 16.
    const int64_t p = (6 * int64_t(frame)) % kPeriod;
    graphics->SetCameraPosition(0.0f, 0.0f, -20.0f);
    graphics->SetCameraTarget(0.0f, 0.0f, 0.0f);
    const float roll = kMaxRoll * DetMath::Sin(2.0f * kPi * float(p) / float(kPeriod));
    graphics->SetCameraUp(DetMath::Sin(roll), DetMath::Cos(roll), 0.0f);
    graphics->SetFieldOfView(kPi / 4.0f);
    graphics->SetDepthRange(1.0f, 1200.0f);
    graphics->SetTextureAddress(D3DTADDRESS_MIRROR);
    if (!backdrop) return;
    // Runs from 0 to just under 6; the mirrored texture repeats every 2, so the wrap back to 0
    // does not show.
    const float s = float(p) / 512.0f;
    Vesk::Game::Vertex3D plane[4] = {
        {-512.0f, -50.0f, 0.0f, kNear, -0.5f, s},
        {512.0f, -50.0f, 0.0f, kNear, 1.5f, s},
        {-512.0f, -50.0f, 1024.0f, kFar, -0.5f, s + 2.0f},
        {512.0f, -50.0f, 1024.0f, kFar, 1.5f, s + 2.0f},
    };
    // The floor, then the ceiling.
    for (const float y : {-50.0f, 50.0f}) {
        for (Vesk::Game::Vertex3D& v : plane)
            v.y = y;
        backdrop->DrawVertices3D(graphics->GetAccepter(), plane, D3DPT_TRIANGLESTRIP,
                                 kStripTriangles);
    }
}

} // namespace Qor
