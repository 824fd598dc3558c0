// What the stage-1 boss's six phases share: the six-eyed sprite (shut, opening and open, the
// pupils turned to the player), the step each can first be hit in, the same run twice, and a
// phase deleted wherever its script stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/PlayTestSupport.h"
#include "game/engine/ShotTestSupport.h"
#include "game/bosses/boss1/Boss1_1.h"
#include "game/bosses/boss1/Boss1_2.h"
#include "game/bosses/boss1/Boss1_3.h"
#include "game/bosses/boss1/Boss1_4.h"
#include "game/bosses/boss1/Boss1_5.h"
#include "game/bosses/boss1/Boss1_6.h"
#include "game/bosses/PhaseTable.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using GraphicsTesting::RecordingImage;

// One recorded quad: the sheet cell it showed, its size and its centre.
struct Quad {
    float u, v, width, height, centreX, centreY;
};

std::vector<Quad> quadsOf(const RecordingImage& sheet) {
    std::vector<Quad> quads;
    for (const RecordingImage::Call& call : sheet.calls) {
        const Vesk::Game::Vertex2D* p = call.vertices.data();
        quads.push_back({std::round(p[0].u * 128.0f), std::round(p[0].v * 128.0f),
                         std::hypot(p[1].x - p[0].x, p[1].y - p[0].y),
                         std::hypot(p[2].x - p[0].x, p[2].y - p[0].y),
                         (p[0].x + p[3].x) * 0.5f + 0.5f, (p[0].y + p[3].y) * 0.5f + 0.5f});
    }
    return quads;
}

class Boss1SpriteTest : public PlayTesting::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        sheet = Vesk::MakePtr<RecordingImage>(128, 128);
        run->player->x = 270.0f;
        run->player->y = 400.0f;
    }

    // What the phase draws in the given frame, standing at (200, 150).
    std::vector<Quad> draw(Qor::Boss1Base& boss, int32_t frame) {
        boss.sheet = sheet;
        boss.x = 200.0f;
        boss.y = 150.0f;
        boss.frame = frame;
        sheet->calls.clear();
        boss.DrawBoss(ShotTesting::NewContext().get());
        return quadsOf(*sheet);
    }

    Vesk::Ptr<RecordingImage> sheet;
};

// Cell, width and height of each eye's white in table order, then its pupil.
struct EyeCell {
    float u, v, width, height;
};
constexpr EyeCell kWhites[] = {{16, 96, 16, 32}, {32, 96, 16, 32}, {16, 96, 16, 32},
                               {48, 112, 8, 16}, {48, 96, 8, 16},  {48, 112, 8, 16}};
constexpr EyeCell kPupils[] = {{0, 96, 16, 16}, {0, 96, 16, 16}, {0, 96, 16, 16},
                               {56, 96, 8, 8},  {56, 96, 8, 8},  {56, 96, 8, 8}};
constexpr float kCentres[][2] = {{-12, -16}, {10, -10}, {-2, 15}, {-20, 3}, {18, 5}, {15, 19}};
constexpr float kLook[] = {2.5f, 2.5f, 2.5f, 1.5f, 1.5f, 1.5f};

TEST_F(Boss1SpriteTest, TheEyesOpenFromFrame71AndLookAtThePlayerFrom90) {
    Qor::Boss1_1 boss;
    // Toward the player at (270, 400) from (200, 150).
    const float length = std::hypot(70.0f, 250.0f);
    const float c = 70.0f / length;
    const float s = 250.0f / length;
    struct Case {
        int32_t frame;
        // 0: shut; otherwise the big and small eyes' width.
        float big, small;
        bool looking;
    } cases[] = {{1, 0, 0, false},   {70, 0, 0, false}, {71, 0, 0, false}, {80, 8, 4, false},
                 {89, 15, 7, false}, {90, 16, 8, true}, {400, 16, 8, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        const std::vector<Quad> quads = draw(boss, k.frame);
        ASSERT_EQ(quads.size(), k.frame <= 70 ? 1u : 13u);
        EXPECT_EQ(quads[0].u, 16);
        EXPECT_EQ(quads[0].v, 16);
        EXPECT_FLOAT_EQ(quads[0].centreX, 200.0f);
        EXPECT_FLOAT_EQ(quads[0].centreY, 150.0f);
        if (k.frame <= 70) continue;
        for (int eye = 0; eye < 6; ++eye) {
            const float width = kWhites[eye].width == 16 ? k.big : k.small;
            const Quad& white = quads[1 + eye];
            EXPECT_EQ(white.u, kWhites[eye].u) << eye;
            EXPECT_EQ(white.v, kWhites[eye].v) << eye;
            EXPECT_NEAR(white.width, width, 1e-4f) << eye;
            EXPECT_NEAR(white.height, kWhites[eye].height, 1e-4f) << eye;
            EXPECT_NEAR(white.centreX, 200.0f + kCentres[eye][0], 1e-3f) << eye;
            EXPECT_NEAR(white.centreY, 150.0f + kCentres[eye][1], 1e-3f) << eye;
            const Quad& pupil = quads[7 + eye];
            const float look = k.looking ? kLook[eye] : 0.0f;
            EXPECT_EQ(pupil.u, kPupils[eye].u) << eye;
            EXPECT_NEAR(pupil.width, kPupils[eye].width == 16 ? k.big : k.small, 1e-4f) << eye;
            EXPECT_NEAR(pupil.centreX, 200.0f + kCentres[eye][0] + look * c, 1e-3f) << eye;
            EXPECT_NEAR(pupil.centreY, 150.0f + kCentres[eye][1] + look * s, 1e-3f) << eye;
        }
    }
}

// Eye 5 is turned by 480 degrees, the same as 120.
TEST_F(Boss1SpriteTest, EachEyeIsTurnedByItsAngle) {
    Qor::Boss1_1 boss;
    const float degrees[] = {60, 22.5f, -9, 324, 120, 45};
    std::vector<Quad> quads = draw(boss, 90);
    for (int eye = 0; eye < 6; ++eye) {
        const Vesk::Game::Vertex2D* p = sheet->calls[1 + eye].vertices.data();
        const float turned = std::atan2(p[1].y - p[0].y, p[1].x - p[0].x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(std::remainder(turned - degrees[eye], 360.0f), 0.0f, 1e-3f) << eye;
    }
}

template <class Phase> std::unique_ptr<Qor::Boss1Base> makePhase(Vesk::Ptr<RecordingImage> sheet) {
    return std::make_unique<Phase>(200.0f, 150.0f, sheet, Vesk::Ptr<Vesk::Game::Image>());
}

TEST_F(Boss1SpriteTest, LaterPhasesDrawTheOpenEyesInEveryFrame) {
    Qor::Boss1_1 first;
    const std::vector<Quad> open = draw(first, 90);
    std::unique_ptr<Qor::Boss1Base> phases[] = {
        makePhase<Qor::Boss1_2>(sheet), makePhase<Qor::Boss1_3>(sheet),
        makePhase<Qor::Boss1_4>(sheet), makePhase<Qor::Boss1_5>(sheet),
        makePhase<Qor::Boss1_6>(sheet)};
    for (auto& phase : phases) {
        for (int32_t frame : {1, 71}) {
            SCOPED_TRACE(frame);
            const std::vector<Quad> quads = draw(*phase, frame);
            ASSERT_EQ(quads.size(), open.size());
            for (size_t i = 0; i < quads.size(); ++i) {
                EXPECT_EQ(quads[i].u, open[i].u) << i;
                EXPECT_EQ(quads[i].width, open[i].width) << i;
                EXPECT_EQ(quads[i].centreX, open[i].centreX) << i;
                EXPECT_EQ(quads[i].centreY, open[i].centreY) << i;
            }
        }
    }
}

using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr const char* kPhases[] = {"Boss1_1", "Boss1_2", "Boss1_3",
                                   "Boss1_4", "Boss1_5", "Boss1_6"};
constexpr const char* kNext[] = {"Boss1_2", "Boss1_3", "Boss1_4",
                                 "Boss1_5", "Boss1_6", "Boss1_fin"};

int32_t hpOf(const std::string& name) {
    for (const Qor::PhaseRow& row : Qor::kPhaseTable)
        if (row.name == name) return row.hp;
    return 0;
}

// A hit in the last invincible step takes nothing; one in the next step kills.
TEST(Boss1PhaseTest, EachPhaseCanFirstBeHitAfterItsOpening) {
    struct Case {
        const char* phase;
        const char* next;
        int32_t lastInvincible;
        float x, y;
    } cases[] = {
        {"Boss1_1", "Boss1_2", 90, 270.0f, 110.0f}, {"Boss1_2", "Boss1_3", 60, 270.0f, 120.0f},
        {"Boss1_3", "Boss1_4", 60, 270.0f, 120.0f}, {"Boss1_4", "Boss1_5", 140, 270.0f, 299.0f},
        {"Boss1_5", "Boss1_6", 60, 270.0f, 120.0f}, {"Boss1_6", "Boss1_fin", 60, 270.0f, 120.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        PhaseRunner runner(c.phase);
        const int32_t hp = hpOf(c.phase);
        ASSERT_TRUE(runner.RunTo(c.lastInvincible - 1));
        runner.Kill(hp);
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.At(c.lastInvincible).hp, hp);
        EXPECT_TRUE(runner.At(c.lastInvincible).invincible);
        EXPECT_TRUE(runner.SpawnsAt(c.lastInvincible, "Qor::Item").empty());
        EXPECT_EQ(runner.SceneName(), c.phase);
        runner.Kill(hp);
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.SceneName(), c.next);
        EXPECT_EQ(runner.SpawnsAt(c.lastInvincible + 1, "Qor::Item").size(), size_t(hp / 10));
        EXPECT_EQ(runner.At(c.lastInvincible).x, c.x);
        EXPECT_NEAR(runner.At(c.lastInvincible).y, c.y, 1e-3f);
    }
}

// Every phase on every difficulty: two runs of 1500 steps give the same state after each step.
class Boss1SameTwiceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(Boss1SameTwiceTest, EachPhaseRunsTheSameTwice) {
    constexpr int32_t kSteps = 1500;
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        std::vector<uint64_t> hashes[2];
        for (std::vector<uint64_t>& run : hashes) {
            PhaseRunner runner(GetParam(), PhaseOptions{.difficulty = d, .seed = 777});
            ASSERT_TRUE(runner.RunTo(kSteps));
            for (int32_t step = 1; step <= kSteps; ++step)
                run.push_back(runner.At(step).hash);
        }
        for (size_t i = 0; i < hashes[0].size(); ++i)
            ASSERT_EQ(hashes[0][i], hashes[1][i]) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Boss1SameTwiceTest, ::testing::ValuesIn(kPhases),
                         [](const auto& info) { return std::string(info.param); });

// Killed mid-wait or mid-volley, the phase's script is abandoned where it stood: the next phase
// plays on and the run is deleted with its field full.
TEST(Boss1PhaseTest, APhaseKilledAnywhereHandsOver) {
    struct Case {
        const char* phase;
        int32_t difficulty;
        int32_t kill;
    } cases[] = {
        {"Boss1_1", 2, 95},  // between rings
        {"Boss1_1", 0, 200}, // between aimed shots
        {"Boss1_2", 2, 101}, // every step
        {"Boss1_3", 2, 70},  // before the bursts
        {"Boss1_3", 0, 150}, // in the random move
        {"Boss1_4", 2, 180}, // in a burst
        {"Boss1_4", 1, 145}, // between sprays
        {"Boss1_5", 2, 141}, // in a glide
        {"Boss1_6", 2, 133}, // between rings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        SCOPED_TRACE(c.kill);
        PhaseRunner runner(c.phase, PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(c.kill - 1));
        runner.Kill(hpOf(c.phase));
        ASSERT_TRUE(runner.RunTo(c.kill + 100));
        const size_t index =
            size_t(std::find(std::begin(kPhases), std::end(kPhases), std::string(c.phase)) -
                   std::begin(kPhases));
        EXPECT_EQ(runner.At(c.kill).scene, kNext[index]);
        EXPECT_EQ(runner.SceneName(), kNext[index]);
    }
}

} // namespace
