// The pumpkin's closing scene, and the whole mid-boss from stage 2's first half to its second.
#include "game/bosses/midboss2/BossH2_fin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/bosses/PhaseTable.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

// 30 point items and then a bomb, with their draws (two each for the pop, two each for the
// spin), the explosion and the ring; the short closing ends in step 53.
TEST(BossH2_finTest, LeavesItemsAndABombThenHandsOverInStep53) {
    PhaseRunner runner("BossH2_fin");
    EXPECT_EQ(runner.constructionDraws, 122);
    std::vector<int32_t> kinds;
    for (const PhaseTesting::Spawn& s : runner.SpawnsAt(1, "Qor::Item"))
        kinds.push_back(s.kind);
    std::vector<int32_t> expected(30, 0);
    expected.push_back(1);
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(runner.SpawnsAt(1, "Qor::EnemyVanishEffect").size(), 1u);
    EXPECT_EQ(runner.SpawnsAt(1, "Qor::BossH2VanishEffect").size(), 1u);
    ASSERT_TRUE(runner.RunTo(52));
    EXPECT_EQ(runner.SceneName(), "BossH2_fin");
    EXPECT_EQ(runner.Boss(), nullptr);
    ASSERT_TRUE(runner.RunTo(53));
    EXPECT_EQ(runner.SceneName(), "Stage2_2");
}

// The first half, the four phases killed as they can first be hit, the closing scene and the
// second half: a live run and the playback of its replay hash alike after every step.
TEST(BossH2_finTest, AReplayOfTheMidBossHashesAsTheLiveRun) {
    const struct {
        const char* phase;
        int32_t hp;
        int32_t firstVulnerable;
    } phases[] = {{"BossH2_1", 1800, 63},
                  {"BossH2_2", 1800, 61},
                  {"BossH2_3", 1800, 61},
                  {"BossH2_4", 2400, 61}};
    std::vector<uint64_t> hashes[2];
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        PhaseRunner runner("Stage2", PhaseOptions{.difficulty = 2, .replay = replay});
        while (runner.SceneName() != "BossH2_1" && runner.Steps() < 5000)
            ASSERT_TRUE(runner.Step());
        for (const auto& phase : phases) {
            ASSERT_EQ(runner.SceneName(), phase.phase);
            ASSERT_TRUE(runner.RunTo(runner.Steps() + phase.firstVulnerable - 1));
            runner.Kill(phase.hp);
            ASSERT_TRUE(runner.Step());
        }
        ASSERT_EQ(runner.SceneName(), "BossH2_fin");
        ASSERT_TRUE(runner.RunTo(runner.Steps() + 53));
        EXPECT_EQ(runner.SceneName(), "Stage2_2");
        for (const PhaseTesting::StepRecord& step : runner.steps)
            hashes[replay].push_back(step.hash);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
