#include "game/stages/DrawStage3Tunnel.h"

#include "framework/game/graphics/Graphics3D.h"
#include "game/engine/Angle.h"
#include "game/engine/DetMath.h"

namespace Qor {

namespace {

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr float kRadius = 128.0f;
constexpr float kSectionLength = 600.0f;
// Texture repeats along one section.
constexpr float kSectionRepeats = 2.0f;
// 32 around the ring, the last pair closing the strip on the first.
constexpr int kRingPoints = 32;
constexpr int kStripVertices = 2 * kRingPoints + 2;
constexpr uint32_t kStripTriangles = 2 * kRingPoints;

using Strip = Vesk::Game::Vertex3D[kStripVertices];

// Both rings at z 0, the far one's v two repeats on; u runs by the cosine from 1 to -1 over
// each half of the ring, the second half shifted by -2, so it closes at -3.
void buildRings(Strip& strip, float scroll) {
    for (int i = 0; i < kRingPoints; ++i) {
        const float theta = float(i) * kPi * 0.0625f;
        const float x = kRadius * DetMath::Cos(theta);
        const float y = kRadius * DetMath::Sin(theta);
        const float u = DetMath::Cos(float(i % 16) * kPi * 0.0625f) - 2.0f * float(i / 16);
        strip[2 * i] = {x, y, 0.0f, kWhite, u, scroll};
        strip[2 * i + 1] = {x, y, 0.0f, kWhite, u, scroll + kSectionRepeats};
    }
}

// One section from near to near + kSectionLength, v from scroll on; the closing pair copied.
void placeSection(Strip& strip, float near, float scroll, D3DCOLOR farColour) {
    for (int i = 0; i < kRingPoints; ++i) {
        strip[2 * i].z = near;
        strip[2 * i].v = scroll;
        strip[2 * i + 1].z = near + kSectionLength;
        strip[2 * i + 1].v = scroll + kSectionRepeats;
        strip[2 * i + 1].diffuse = farColour;
    }
    strip[2 * kRingPoints] = strip[0];
    strip[2 * kRingPoints + 1] = strip[1];
    strip[2 * kRingPoints].u = -3.0f;
    strip[2 * kRingPoints + 1].u = -3.0f;
}

} // namespace

float Stage3TunnelScroll(int32_t steps) {
    return float((6 * int64_t(steps)) % 2048) / 256.0f;
}

void SetStage3TunnelCamera(Vesk::Game::Graphics3D* graphics, float farZ) {
    graphics->SetCameraPosition(0.0f, 0.0f, -20.0f);
    graphics->SetCameraTarget(0.0f, 0.0f, 0.0f);
    graphics->SetFieldOfView(kPi / 4.0f);
    graphics->SetDepthRange(1.0f, farZ);
    graphics->SetTextureAddress(D3DTADDRESS_WRAP);
}

void DrawStage3Tunnel(Vesk::Game::Graphics3D* graphics, const Vesk::Ptr<Vesk::Game::Image>& image,
                      float scroll, float shift, D3DCOLOR farColour) {
    if (!image) return;
    Strip strip;
    buildRings(strip, scroll);
    placeSection(strip, -shift, scroll, kWhite);
    image->DrawVertices3D(graphics->GetAccepter(), strip, D3DPT_TRIANGLESTRIP, kStripTriangles);
    placeSection(strip, kSectionLength - shift, scroll + kSectionRepeats, farColour);
    image->DrawVertices3D(graphics->GetAccepter(), strip, D3DPT_TRIANGLESTRIP, kStripTriangles);
}

} // namespace Qor
