// What the pumpkin's phases share: the cell of its direction of travel, the step each phase can
// first be hit in, the same run twice, and a phase killed with its bullets still coming.
#include "game/bosses/midboss2/BossH2Base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/PhaseTable.h"
#include "game/bosses/midboss2/BossH2_2.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/engine/ShotTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;
using PhaseTesting::PhaseRunner;

const char* const kPhases[] = {"BossH2_1", "BossH2_2", "BossH2_3", "BossH2_4"};

using Qor::PhaseRowOf;

class BossH2BaseTest : public RunTest {};

TEST_F(BossH2BaseTest, DrawsTheCellOfItsHorizontalVelocity) {
    const struct {
        float vx;
        float cellX;
    } cases[] = {{-0.0011f, 64}, {-0.001f, 0}, {0.0f, 0}, {0.001f, 0}, {0.0011f, 32}};
    auto sheet = Vesk::MakePtr<RecordingImage>(128, 64);
    Qor::BossH2_2 boss(100.0f, 200.0f, sheet, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        sheet->calls.clear();
        boss.vx = c.vx;
        auto g = ShotTesting::NewContext();
        boss.DrawBoss(g.get());
        ASSERT_EQ(sheet->calls.size(), 1u);
        const Vesk::Game::Vertex2D* v = sheet->calls[0].vertices.data();
        EXPECT_EQ(v[0].u * 128.0f, c.cellX);
        EXPECT_EQ(v[3].u * 128.0f, c.cellX + 32.0f);
        EXPECT_EQ(v[3].v, 1.0f);
        EXPECT_EQ(v[0].x, 100.0f - 16.0f - 0.5f);
        EXPECT_EQ(v[0].y, 200.0f - 32.0f - 0.5f);
        EXPECT_EQ(v[3].x, 100.0f + 16.0f - 0.5f);
    }
    boss.pumpkin = {};
    auto g = ShotTesting::NewContext();
    boss.DrawBoss(g.get());
}

// A hit in the last invincible step takes nothing, one in the next step takes its power.
TEST(BossH2PhaseTest, EachPhaseCanFirstBeHitInItsLastOpeningStep) {
    const struct {
        const char* phase;
        int32_t lastInvincible;
        int32_t hp;
    } cases[] = {{"BossH2_1", 62, PhaseRowOf("BossH2_1").hp},
                 {"BossH2_2", 60, PhaseRowOf("BossH2_2").hp},
                 {"BossH2_3", 60, PhaseRowOf("BossH2_3").hp},
                 {"BossH2_4", 60, PhaseRowOf("BossH2_4").hp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        PhaseRunner runner(c.phase);
        const int32_t hp = c.hp;
        ASSERT_TRUE(runner.RunTo(c.lastInvincible - 1));
        runner.Kill(hp);
        ASSERT_TRUE(runner.RunTo(c.lastInvincible));
        EXPECT_TRUE(runner.At(c.lastInvincible).invincible);
        EXPECT_EQ(runner.At(c.lastInvincible).hp, hp);
        runner.Kill(5);
        ASSERT_TRUE(runner.RunTo(c.lastInvincible + 1));
        EXPECT_FALSE(runner.At(c.lastInvincible + 1).invincible);
        EXPECT_EQ(runner.At(c.lastInvincible + 1).hp, hp - 5);
    }
}

// Every phase on every difficulty: two runs of the same seed hash alike after every step.
class BossH2ReplayTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BossH2ReplayTest, TheSameRunTwiceHashesAlikeAtEveryStep) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        std::vector<uint64_t> hashes[2];
        for (std::vector<uint64_t>& run : hashes) {
            PhaseRunner runner(GetParam(), {.difficulty = d, .pin = PhaseTesting::Point{200, 450}});
            ASSERT_TRUE(runner.RunTo(1500));
            for (const PhaseTesting::StepRecord& step : runner.steps)
                run.push_back(step.hash);
        }
        EXPECT_EQ(hashes[0], hashes[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, BossH2ReplayTest, ::testing::ValuesIn(kPhases));

// Killed in the middle of a wait, with bullets in flight and pending: the next scene takes over
// and the run ends with nothing left behind (the leak checker watches).
TEST(BossH2PhaseTest, APhaseKilledMidWaitHandsOverWithItsBulletsStillComing) {
    const struct {
        const char* phase;
        int32_t hp;
        int32_t killedIn;
        const char* next;
    } cases[] = {{"BossH2_1", PhaseRowOf("BossH2_1").hp, 150, "BossH2_2"},
                 {"BossH2_2", PhaseRowOf("BossH2_2").hp, 110, "BossH2_3"},
                 {"BossH2_3", PhaseRowOf("BossH2_3").hp, 105, "BossH2_4"},
                 {"BossH2_4", PhaseRowOf("BossH2_4").hp, 130, "BossH2_fin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        PhaseRunner runner(c.phase, {.difficulty = 2});
        ASSERT_TRUE(runner.RunTo(c.killedIn - 1));
        EXPECT_FALSE(runner.Game().effectLayers[Qor::kShotEffectLayer].empty() &&
                     runner.Game().enemyShots.empty());
        runner.Kill(c.hp);
        ASSERT_TRUE(runner.RunTo(c.killedIn + 2));
        EXPECT_EQ(runner.SceneName(), c.next);
        runner.scene.Close();
    }
}

} // namespace
