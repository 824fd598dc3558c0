// Stage 1's scenery through recording images: the camera, the sky's plane scrolling with the
// stage's steps, and the three cloud layers at alpha 40.
#include <gtest/gtest.h>

#include <string>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/RecordingImage.h"
#include "game/stages/DrawStage1Background.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using GraphicsTesting::RecordingImage;

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Checks one flat strip of two triangles, near edge first. The colour runs from white at z 0 to
// black at z 1024, so the plane fades out with distance, and the texture repeats ten times along
// it, from s to s + 10.
void expectPlane(const RecordingImage::Call& call, float y, float u0, float u1, float s) {
    EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(call.count, 2u);
    // Stops this helper before the loop can index past a short list; the calling test itself goes
    // on.
    ASSERT_EQ(call.vertices.size(), 4u);
    const Vertex expected[] = {
        {-512, y, 0, 0xFFFFFFFF, u0, s},
        {512, y, 0, 0xFFFFFFFF, u1, s},
        {-512, y, 1024, 0xFF000000, u0, s + 10},
        {512, y, 1024, 0xFF000000, u1, s + 10},
    };
    for (int i = 0; i < 4; ++i) {
        const Vesk::Game::Vertex2D& v = call.vertices[i];
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_EQ(v.x, expected[i].x);
        EXPECT_EQ(v.y, expected[i].y);
        EXPECT_EQ(v.z, expected[i].z);
        EXPECT_EQ(v.diffuse, expected[i].colour);
        EXPECT_NEAR(v.u, expected[i].u, 1e-5f);
        EXPECT_FLOAT_EQ(v.v, expected[i].v);
    }
}

TEST(DrawStage1BackgroundTest, TheSkyAndThreeCloudLayersScrollWithTheStage) {
    SceneTesting::SceneRunner runner("Stage1");
    // The scroll is 7 units a step over 512: step 100 gives 700 / 512. Step 1024 gives 14, which
    // has wrapped to 0. Mirrored texture repeats every 2 units, so a jump of 14 can't be seen.
    const struct {
        int32_t frame;
        float s;
    } cases[] = {{0, 0.0f}, {100, 700.0f / 512.0f}, {1024, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        auto sky = Vesk::MakePtr<RecordingImage>(256u, 256u);
        auto clouds = Vesk::MakePtr<RecordingImage>(256u, 256u);
        Vesk::Game::Graphics3D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics3D();
        Qor::DrawStage1Background(g, sky, clouds, c.frame);
        // The context's own state has to be read before it is deleted; the recorded calls belong
        // to the images and outlive it.
        EXPECT_EQ(g->GetAccepter()->textureAddress, DWORD(D3DTADDRESS_MIRROR));
        EXPECT_EQ(g->colour >> 24, 255u) << "alpha back after the clouds";
        delete g;
        ASSERT_EQ(sky->calls.size(), 1u);
        ASSERT_EQ(clouds->calls.size(), 3u);
        const GraphicsTesting::Camera& camera = sky->calls[0].camera;
        EXPECT_EQ(camera.eye[1], 25.0f);
        EXPECT_EQ(camera.eye[2], 0.0f);
        EXPECT_EQ(camera.target[2], 50.0f);
        EXPECT_FLOAT_EQ(camera.fieldOfView, 3.14159265f / 4);
        EXPECT_EQ(camera.nearZ, 1.0f);
        EXPECT_EQ(camera.farZ, 1200.0f);
        EXPECT_EQ(sky->calls[0].colour >> 24, 255u);
        expectPlane(sky->calls[0], -50, -4.5f, 5.5f, c.s);
        // In drawing order, from the lowest layer up towards the eye at height 25, so that each
        // translucent layer blends over those behind it. All are 6 repeats wide and differ only by
        // a sideways shift.
        const struct {
            float y, u0, u1;
        } layers[] = {{-30, -2.5f, 3.5f}, {-20, -2.8f, 3.2f}, {-5, -3.2f, 2.8f}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("cloud layer " + std::to_string(i));
            // The alpha of 40 is in the context's colour, while the vertices keep full alpha.
            EXPECT_EQ(clouds->calls[i].colour >> 24, 40u);
            expectPlane(clouds->calls[i], layers[i].y, layers[i].u0, layers[i].u1, c.s);
        }
    }
}

TEST(DrawStage1BackgroundTest, AnEmptyHandleSkipsItsLayers) {
    SceneTesting::SceneRunner runner("Stage1");
    auto clouds = Vesk::MakePtr<RecordingImage>(256u, 256u);
    Vesk::Game::Graphics3D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics3D();
    Qor::DrawStage1Background(g, {}, clouds, 5);
    Qor::DrawStage1Background(g, {}, {}, 5);
    delete g;
    // All three come from the first call, which shows that a missing sky doesn't hold back the
    // clouds; the second call adds none.
    EXPECT_EQ(clouds->calls.size(), 3u);
}

} // namespace
