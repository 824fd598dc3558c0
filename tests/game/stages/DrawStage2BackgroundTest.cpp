// Stage 2's corridor: the rolling camera, the floor and the ceiling with their scroll, and a
// backdrop that is missing.
#include "game/stages/DrawStage2Background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics3D.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/framework/game/graphics/RecordingImage.h"

namespace {

using GraphicsTesting::RecordingImage;

// Takes ownership of the new context, so it is freed even when a failed ASSERT leaves the test
// early.
std::unique_ptr<Vesk::Game::Graphics3D> newContext() {
    return std::unique_ptr<Vesk::Game::Graphics3D>(
        Vesk::Game::Graphics::GetInstance()->CreateGraphics3D());
}

// Only the up vector changes with the step: the eye stays at z -20 looking at the origin, and the
// roll tilts up in the x-y plane. It gets a tolerance because it comes from a sine and a cosine.
void expectCamera(const Vesk::Game::VertexAccepter3D& a, float upX, float upY) {
    EXPECT_EQ(a.eyeX, 0.0f);
    EXPECT_EQ(a.eyeY, 0.0f);
    EXPECT_EQ(a.eyeZ, -20.0f);
    EXPECT_EQ(a.targetX, 0.0f);
    EXPECT_EQ(a.targetY, 0.0f);
    EXPECT_EQ(a.targetZ, 0.0f);
    EXPECT_NEAR(a.upX, upX, 1e-6);
    EXPECT_NEAR(a.upY, upY, 1e-6);
    EXPECT_EQ(a.upZ, 0.0f);
    EXPECT_FLOAT_EQ(a.fieldOfView, 3.14159265f / 4.0f);
    EXPECT_EQ(a.nearZ, 1.0f);
    EXPECT_EQ(a.farZ, 1200.0f);
    EXPECT_EQ(a.textureAddress, DWORD(D3DTADDRESS_MIRROR));
}

// Level at F 0, rolled fully toward +x at F 128, back to the start at 512; the scroll s is
// 6F/512 wrapping at 6.
TEST(DrawStage2BackgroundTest, TheCorridorRollsAndScrollsWithTheStep) {
    // The greatest roll, pi / 16 or 11.25 degrees.
    const double roll = 3.14159265358979 / 16;
    // The roll follows a sine with a period of 6 x 512 = 3072. Step 128 gives 768, a quarter of
    // it, so the roll is full and s is 768 / 512 = 1.5. Step 640 is one period later and must
    // match it, while step 100 checks a point between the extremes.
    const struct {
        int32_t frame;
        float upX, upY, s;
    } cases[] = {
        {0, 0.0f, 1.0f, 0.0f},
        {128, float(std::sin(roll)), float(std::cos(roll)), 1.5f},
        {512, 0.0f, 1.0f, 0.0f},
        {640, float(std::sin(roll)), float(std::cos(roll)), 1.5f},
        {100, float(std::sin(roll * std::sin(2 * 3.14159265358979 * 600 / 3072))),
         float(std::cos(roll * std::sin(2 * 3.14159265358979 * 600 / 3072))), 600.0f / 512.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto backdrop = Vesk::MakePtr<RecordingImage>(256, 256);
        auto g = newContext();
        Qor::DrawStage2Background(g.get(), backdrop, c.frame);
        expectCamera(*g->GetAccepter(), c.upX, c.upY);
        ASSERT_EQ(backdrop->calls.size(), 2u);
        // Both planes share their corners and scroll and differ only in height, so one table
        // serves for the two calls.
        for (int plane = 0; plane < 2; ++plane) {
            const RecordingImage::Call& call = backdrop->calls[plane];
            EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
            EXPECT_EQ(call.count, 2u);
            ASSERT_EQ(call.vertices.size(), 4u);
            // The texture runs 2 units across and 2 along the depth, starting at s. As mirrored
            // texture repeats every 2 units, the wrap of s from 6 to 0 leaves no seam.
            const struct {
                float x, z;
                D3DCOLOR diffuse;
                float u, dv;
            } corners[] = {{-512, 0, 0xFFFFFFFF, -0.5f, 0},
                           {512, 0, 0xFFFFFFFF, 1.5f, 0},
                           {-512, 1024, 0xFF000000, -0.5f, 2},
                           {512, 1024, 0xFF000000, 1.5f, 2}};
            for (int i = 0; i < 4; ++i) {
                const Vesk::Game::Vertex2D& v = call.vertices[i];
                EXPECT_EQ(v.x, corners[i].x) << plane << i;
                EXPECT_EQ(v.y, plane == 0 ? -50.0f : 50.0f) << "floor, then ceiling";
                EXPECT_EQ(v.z, corners[i].z);
                EXPECT_EQ(v.diffuse, corners[i].diffuse);
                EXPECT_EQ(v.u, corners[i].u);
                EXPECT_FLOAT_EQ(v.v, c.s + corners[i].dv);
            }
        }
    }
}

// No backdrop: the camera is set all the same, and nothing is drawn.
TEST(DrawStage2BackgroundTest, AnEmptyBackdropSetsTheCameraAndDrawsNothing) {
    // Made before the context, so that it is already listening when anything is drawn.
    GraphicsTesting::DrawRecorder recorder;
    auto g = newContext();
    // Step 128 is chosen because the camera is fully rolled there; at step 0 a level camera would
    // prove less.
    Qor::DrawStage2Background(g.get(), Vesk::Ptr<Vesk::Game::Image>(), 128);
    // Sends out whatever the context may still hold back. Without it an empty record could just
    // mean that the drawing was still waiting.
    g->GetAccepter()->Flush();
    EXPECT_TRUE(recorder.entries.empty());
    const double roll = 3.14159265358979 / 16;
    expectCamera(*g->GetAccepter(), float(std::sin(roll)), float(std::cos(roll)));
}

} // namespace
