// The eye's first phase: its aimed lines and rings by difficulty, and its drawing as it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;

std::vector<float> sorted(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The player straight below: the aim is 90 degrees, the lines from 87 degrees on, eight speeds
// each; the ring's five shots per heading; the lines again a cycle later.
TEST(BossH1_1Test, AimedLinesAndRingsByDifficulty) {
    struct Case {
        int32_t difficulty;
        std::vector<float> lineHeadings;
        size_t ringShots;
    };
    const Case cases[] = {
        {0, {87.0f, 90.0f}, 120},
        {1, {87.0f, 89.0f, 91.0f}, 150},
        {2, {87.0f, 88.5f, 90.0f, 91.5f}, 200},
    };
    const std::vector<float> speeds = {1.3f, 1.8f, 2.3f, 2.8f, 3.3f, 3.8f, 4.3f, 4.8f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH1_1", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(221));
        for (int32_t step : {51, 221}) {
            const std::vector<Spawn> lines = runner.SpawnsAt(step, "", true);
            ASSERT_EQ(lines.size(), 8 * c.lineHeadings.size()) << step;
            std::vector<float> headings, lineSpeeds;
            for (const Spawn& s : lines) {
                EXPECT_EQ(s.kind, 32);
                EXPECT_EQ(s.delay, 12);
                headings.push_back(s.heading);
                lineSpeeds.push_back(s.speed);
            }
            const std::vector<float> found = sorted(headings);
            ASSERT_EQ(found.size(), c.lineHeadings.size());
            for (size_t i = 0; i < found.size(); ++i)
                EXPECT_NEAR(found[i], c.lineHeadings[i], 1e-3f);
            EXPECT_EQ(sorted(lineSpeeds), speeds);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot01.wav"), (std::vector<int32_t>{51, 221}));
        const std::vector<Spawn> ring = runner.SpawnsAt(121, "", true);
        ASSERT_EQ(ring.size(), c.ringShots);
        const int32_t kinds[] = {37, 23, 37, 23, 37};
        const float ringSpeeds[] = {1.2f, 1.5f, 1.8f, 2.1f, 2.4f};
        for (size_t i = 0; i < ring.size(); ++i) {
            EXPECT_EQ(ring[i].kind, kinds[i % 5]) << i;
            EXPECT_EQ(ring[i].speed, ringSpeeds[i % 5]) << i;
            EXPECT_EQ(ring[i].heading, ring[i - i % 5].heading) << i;
        }
        EXPECT_NEAR(ring[5].heading - ring[0].heading, 360.0f * 5 / float(c.ringShots), 1e-3f);
        EXPECT_EQ(runner.At(121).draws, 1);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot07.wav"), std::vector<int32_t>{121});
        EXPECT_TRUE(runner.SpawnsAt(120, "", true).empty());
        EXPECT_TRUE(runner.SpawnsAt(220, "", true).empty());
    }
}

struct Quad {
    float left, top, right, bottom;
};

// The eye white's and the pupil's quads as the phase draws them now.
std::vector<Quad> drawEye(PhaseRunner& runner) {
    GraphicsTesting::DrawRecorder recorder;
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    runner.Boss()->DrawBoss(g);
    delete g;
    std::vector<Quad> quads;
    for (const auto& e : recorder.entries)
        quads.push_back({e.vertices[0].x, e.vertices[0].y, e.vertices[3].x, e.vertices[3].y});
    return quads;
}

// The white widens from nothing to 62.72 pixels at frame 49 at full height, then is drawn
// unscaled; with the player on the eye's centre the aim is 0 and the pupil looks 5 pixels right.
TEST(BossH1_1Test, TheEyeOpensOverFiftyFrames) {
    struct Case {
        int32_t frame;
        float width;
        // The pupil's left edge right of the white's.
        float pupilShift;
    };
    const Case cases[] = {{0, 0.0f, 0.0f}, {49, 62.72f, 4.9f}, {50, 64.0f, 5.0f}};
    PhaseRunner runner("BossH1_1", {.pin = PhaseTesting::Point{270.0f, 110.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ASSERT_TRUE(runner.RunTo(c.frame));
        ASSERT_EQ(runner.Boss()->frame, c.frame);
        const std::vector<Quad> quads = drawEye(runner);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(quads[0].right - quads[0].left, c.width, 1e-3f);
        EXPECT_NEAR(quads[0].bottom - quads[0].top, 64.0f, 1e-3f);
        EXPECT_NEAR(quads[1].left - quads[0].left, c.pupilShift, 1e-3f);
        EXPECT_NEAR(quads[1].top - quads[0].top, 0.0f, 1e-3f);
        EXPECT_NEAR(quads[0].left + quads[0].right, 2 * 270.0f - 1.0f, 1e-3f) << "centred";
    }
}

} // namespace
