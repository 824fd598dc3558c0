// The final boss's scenery and sprite: the arena by the play screen's frame, the first phase's
// way out of the tunnel by its scene frame, and the sprite's cell by the boss's motion.
#include "game/bosses/boss3/DrawBoss3Background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "game/bosses/boss3/Boss3_1.h"
#include "game/bosses/boss3/Boss3_2.h"
#include "game/bosses/boss3/Boss3_fin.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/framework/game/graphics/RecordingImage.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using GraphicsTesting::DrawRecorder;
using GraphicsTesting::RecordingImage;
using PhaseTesting::PhaseRunner;
using Entry = DrawRecorder::Entry;

// The scene's background drawn into a fresh context, each circle and the vortex a recording
// image; the context's texture address after the draw.
struct Drawn {
    std::vector<Entry> entries;
    DWORD address;
    int32_t blend;
};

template <class Scene> Drawn drawBackground(Scene& scene) {
    DrawRecorder recorder;
    std::unique_ptr<Vesk::Game::Graphics3D> g3(
        Vesk::Game::Graphics::GetInstance()->CreateGraphics3D());
    scene.DrawBackground(g3.get());
    return {recorder.entries, g3->GetAccepter()->textureAddress, g3->blend};
}

struct Images {
    Vesk::Ptr<RecordingImage> circle1 = Vesk::MakePtr<RecordingImage>(256, 256);
    Vesk::Ptr<RecordingImage> circle2 = Vesk::MakePtr<RecordingImage>(256, 256);
    Vesk::Ptr<RecordingImage> vortex = Vesk::MakePtr<RecordingImage>(256, 256);

    template <class Scene> void into(Scene& scene) {
        scene.circle1 = circle1;
        scene.circle2 = circle2;
    }
};

// The ground: the arena's camera, two triangles rising from y -200 to 0 over z 0 to 1500,
// coloured from dark purple-red to black through a white fill, in the context's blend.
void expectGround(const Entry& e) {
    EXPECT_FALSE(e.image);
    EXPECT_FALSE(e.texture);
    EXPECT_EQ(e.count, 2u);
    EXPECT_EQ(e.state.tint, 0xFFFFFFFFu);
    EXPECT_EQ(e.state.blend, Vesk::Game::kBlendAlpha);
    const GraphicsTesting::Camera& c = e.state.camera;
    EXPECT_EQ(c.eye[1], 25.0f);
    EXPECT_EQ(c.eye[2], -50.0f);
    EXPECT_EQ(c.target[2], 25.0f);
    EXPECT_EQ(c.up[1], 1.0f);
    EXPECT_EQ(c.fieldOfView, Qor::kPi / 6.0f);
    EXPECT_EQ(c.nearZ, 1.0f);
    EXPECT_EQ(c.farZ, 2400.0f);
    const float expected[4][4] = {
        {-512, -200, 0, 0}, {512, -200, 0, 0}, {-512, 0, 1500, 1}, {512, 0, 1500, 1}};
    ASSERT_EQ(e.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.vertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(e.vertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(e.vertices[i].z, expected[i][2]) << i;
        EXPECT_EQ(e.vertices[i].diffuse, expected[i][3] == 0 ? 0xFF640032u : 0xFF000000u) << i;
    }
}

// One circle quad at y -120 around (0, 250) of half-size h, its UV corners turned by a.
void expectCircle(const Entry& e, const void* image, float h, float a) {
    EXPECT_EQ(e.image, image);
    EXPECT_EQ(e.state.blend, Vesk::Game::kBlendAdditive);
    ASSERT_EQ(e.vertices.size(), 4u);
    const float c = 0.75f * std::cos(a), s = 0.75f * std::sin(a);
    const float corners[4][4] = {{h, h, 0.5f + c, 0.5f + s},
                                 {-h, h, 0.5f - s, 0.5f + c},
                                 {h, -h, 0.5f + s, 0.5f - c},
                                 {-h, -h, 0.5f - c, 0.5f - s}};
    for (int i = 0; i < 4; ++i) {
        const Vesk::Game::Vertex2D& v = e.vertices[i];
        EXPECT_NEAR(v.x, corners[i][0], 1e-4f) << i;
        EXPECT_EQ(v.y, -120.0f) << i;
        EXPECT_NEAR(v.z, 250.0f + corners[i][1], 1e-4f) << i;
        EXPECT_EQ(v.diffuse, 0xFFB4B4B4u) << i;
        EXPECT_NEAR(v.u, corners[i][2], 1e-5f) << i;
        EXPECT_NEAR(v.v, corners[i][3], 1e-5f) << i;
    }
}

// The arena of a later phase or of the closing scene: at F 0 the circles are unturned at
// half-size 90; at F 125 they have turned a quarter each way and pulsed; a missing circle is
// skipped. The context is left additive.
template <class Scene> void expectArena(const char* name) {
    SCOPED_TRACE(name);
    PhaseRunner runner(name);
    auto& scene = dynamic_cast<Scene&>(*runner.Game().scene);
    Images images;
    images.into(scene);
    for (int32_t frame : {0, 125}) {
        SCOPED_TRACE(frame);
        runner.Game().frame = frame;
        const Drawn d = drawBackground(scene);
        ASSERT_EQ(d.entries.size(), 3u);
        expectGround(d.entries[0]);
        const float h = 90.0f + 5.0f * std::sin(float(frame) * float(M_PI) / 70.0f);
        const float a = float(frame) * 0.004f * float(M_PI);
        expectCircle(d.entries[1], images.circle1.Get(), h, -a);
        expectCircle(d.entries[2], images.circle2.Get(), h, a);
        EXPECT_EQ(d.address, DWORD(D3DTADDRESS_BORDER));
        EXPECT_EQ(d.blend, Vesk::Game::kBlendAdditive);
    }
    scene.circle1 = {};
    const Drawn d = drawBackground(scene);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[1].image, images.circle2.Get());
}

TEST(DrawBoss3BackgroundTest, TheArenaTurnsItsCirclesByThePlayScreensFrame) {
    expectArena<Qor::Boss3_2>("Boss3_2");
    expectArena<Qor::Boss3_fin>("Boss3_fin");
}

// The first phase by its scene frame f: the backdrop whitening and the tube sliding out of view
// until 169; the ground under the white overlay clearing from 170 to 349; the bare ground; the
// circles growing in from 390 to 450.
TEST(DrawBoss3BackgroundTest, TheFirstPhaseFliesOutOfTheTunnelIntoTheArena) {
    struct Case {
        int32_t f;
        // The backdrop's grey, -1 for none.
        int32_t grey;
        // The tube's slide, -1 for no tube.
        float slide;
        // The overlay's alpha, -1 for none.
        int32_t alpha;
        // The circles' growth, -1 for no circles.
        float grow;
    };
    const Case cases[] = {
        {0, 0, 0.0f, -1, -1.0f},           {60, 127, 423.0f, -1, -1.0f},
        {120, 255, 847.0f, -1, -1.0f},     {169, 255, 1192.0f, -1, -1.0f},
        {170, -1, -1.0f, 255, -1.0f},      {270, -1, -1.0f, 255, -1.0f},
        {349, -1, -1.0f, 3, -1.0f},        {350, -1, -1.0f, -1, -1.0f},
        {389, -1, -1.0f, -1, -1.0f},       {390, -1, -1.0f, -1, 0.0f},
        {420, -1, -1.0f, -1, 0.70710677f}, {450, -1, -1.0f, -1, 1.0f},
        {600, -1, -1.0f, -1, 1.0f},
    };
    PhaseRunner runner("Boss3_1");
    auto& phase = dynamic_cast<Qor::Boss3_1&>(*runner.Game().scene);
    Images images;
    images.into(phase);
    phase.vortex = images.vortex;
    constexpr int32_t kStageFrames = 3690;
    for (const Case& c : cases) {
        SCOPED_TRACE("f " + std::to_string(c.f));
        phase.frame = c.f;
        runner.Game().frame = kStageFrames + c.f;
        images.vortex->calls.clear();
        const Drawn d = drawBackground(phase);
        ASSERT_FALSE(d.entries.empty());
        size_t next = 0;
        if (c.grey >= 0) {
            const Entry& backdrop = d.entries[next++];
            const auto g = uint32_t(c.grey);
            EXPECT_EQ(backdrop.state.tint, 0xFF000000u | g << 16 | g << 8 | g);
            EXPECT_EQ(backdrop.vertices[3].z, 1199.0f);
            EXPECT_EQ(backdrop.vertices[3].x, 100000.0f);
            EXPECT_EQ(backdrop.state.camera.eye[2], -20.0f);
            EXPECT_EQ(backdrop.state.camera.farZ, 1300.0f);
            EXPECT_EQ(backdrop.state.camera.fieldOfView, Qor::kPi / 4.0f);
            EXPECT_EQ(d.address, DWORD(D3DTADDRESS_WRAP));
            EXPECT_EQ(d.blend, Vesk::Game::kBlendAlpha);
            const auto& tube = images.vortex->calls;
            ASSERT_EQ(tube.size(), 2u);
            const float scroll = float((6 * kStageFrames) % 2048) / 256.0f;
            for (size_t section = 0; section < 2; ++section) {
                const auto& strip = tube[section].vertices;
                ASSERT_EQ(strip.size(), 66u);
                EXPECT_EQ(tube[section].count, 64u);
                EXPECT_EQ(strip[0].z, 600.0f * float(section) - c.slide);
                EXPECT_EQ(strip[0].v, scroll + 2.0f * float(section)) << "held";
                EXPECT_EQ(strip[64].u, -3.0f);
                EXPECT_EQ(strip[65].u, -3.0f);
            }
            EXPECT_EQ(tube[1].vertices[1].diffuse, 0x00FFFFFFu) << "the far ring";
            next += 2;
        } else {
            expectGround(d.entries[next++]);
        }
        if (c.alpha >= 0) {
            const Entry& overlay = d.entries.at(next++);
            EXPECT_EQ(overlay.state.tint, uint32_t(c.alpha) << 24 | 0x00FFFFFFu);
            EXPECT_EQ(overlay.vertices[0].y, -199.0f);
            EXPECT_EQ(overlay.vertices[3].y, 1.0f);
            EXPECT_EQ(overlay.vertices[0].diffuse, 0xFFFFFFFFu);
            EXPECT_EQ(overlay.vertices[3].diffuse, 0xFFFFFFFFu);
        }
        if (c.grow >= 0.0f) {
            const int32_t frame = runner.Game().frame;
            const float h = (90.0f + 5.0f * std::sin(float(frame) * float(M_PI) / 70.0f)) * c.grow;
            const float a = float(frame) * 0.004f * float(M_PI);
            expectCircle(d.entries.at(next++), images.circle1.Get(), h, -a);
            expectCircle(d.entries.at(next++), images.circle2.Get(), h, a);
        }
        EXPECT_EQ(d.entries.size(), next);
    }
}

// The cell's source corner by the horizontal velocity and, standing, the scene frame; drawn
// with its top-left corner at (x - 64, y - 32).
TEST(DrawBoss3BackgroundTest, TheSpriteCellFollowsTheMotion) {
    struct Case {
        float vx;
        std::vector<int32_t> frames;
        float srcX, srcY;
    };
    const Case cases[] = {
        {-0.002f, {0, 13}, 0, 0},
        {0.002f, {0, 13}, 0, 128},
        {0.0f, {0, 1, 2, 3, 28, 29, 30, 31, 32}, 128, 0},
        {0.001f, {0, 3, 31}, 128, 0},
        {-0.001f, {0, 3, 31}, 128, 0},
        {0.0f, {4, 7, 24, 27}, 128, 64},
        {0.0f, {8, 11, 20, 23}, 128, 128},
        {0.0f, {12, 13, 14, 15, 16, 17, 18, 19, 44}, 128, 192},
    };
    auto sheet = Vesk::MakePtr<RecordingImage>(256, 256);
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    for (const Case& c : cases) {
        for (int32_t f : c.frames) {
            SCOPED_TRACE("vx " + std::to_string(c.vx) + " f " + std::to_string(f));
            sheet->calls.clear();
            Qor::DrawBoss3Sprite(g, sheet, 300.0f, 100.0f, c.vx, f);
            ASSERT_EQ(sheet->calls.size(), 1u);
            const Vesk::Game::Vertex2D& corner = sheet->calls[0].vertices[0];
            EXPECT_EQ(corner.u * 256.0f, c.srcX);
            EXPECT_EQ(corner.v * 256.0f, c.srcY);
            EXPECT_EQ(corner.x + 0.5f, 236.0f);
            EXPECT_EQ(corner.y + 0.5f, 68.0f);
            EXPECT_EQ(sheet->calls[0].vertices[3].u * 256.0f, c.srcX + 128.0f);
            EXPECT_EQ(sheet->calls[0].vertices[3].v * 256.0f, c.srcY + 64.0f);
        }
    }
    Qor::DrawBoss3Sprite(g, {}, 300.0f, 100.0f, 0.0f, 0);
    delete g;
}

} // namespace
