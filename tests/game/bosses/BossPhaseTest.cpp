// The frame every phase shares, on the phase runner: the chains from the stage hand-overs, the
// step each phase can first be hit in, the random move and the replay check of every phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bosses/BossPhase.h"
#include "game/bosses/PhaseTable.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

// A phase and the first step of its script in which it can be hit.
struct ChainPhase {
    const char* name;
    int32_t firstVulnerable;
};

// A boss from its stage's hand-over to the scene after its closing.
struct Chain {
    const char* stage;
    std::vector<ChainPhase> phases;
    // The phase the test moves before killing it: the next is built where it died.
    const char* moved;
    const char* fin;
    int32_t finSteps;
    const char* after;
};

const Chain kChains[] = {
    {.stage = "Stage1",
     .phases = {{"BossH1_1", 51}, {"BossH1_2", 61}, {"BossH1_3", 61}, {"BossH1_4", 61}},
     .moved = "BossH1_2",
     .fin = "BossH1_fin",
     .finSteps = 53,
     .after = "Stage1_2"},
    {.stage = "Stage2",
     .phases = {{"BossH2_1", 63}, {"BossH2_2", 61}, {"BossH2_3", 61}, {"BossH2_4", 61}},
     .moved = "BossH2_3",
     .fin = "BossH2_fin",
     .finSteps = 53,
     .after = "Stage2_2"},
};

int32_t hpOf(const std::string& name) {
    for (const Qor::PhaseRow& row : Qor::kPhaseTable)
        if (row.name == name) return row.hp;
    ADD_FAILURE() << "no row " << name;
    return 0;
}

// Steps until the current scene is name; the last step run.
int32_t runUntil(PhaseRunner& runner, const std::string& name, int32_t most) {
    while (runner.SceneName() != name && runner.Steps() < most)
        if (!runner.Step()) break;
    return runner.Steps();
}

// Each phase dies of exactly its hit points in its first vulnerable step, and the next is
// built where it died; the closing scene finishes on time and hands over.
TEST(BossPhaseTest, EachPhaseOfAChainDiesOfItsHitPointsInItsFirstVulnerableStep) {
    for (const Chain& chain : kChains) {
        SCOPED_TRACE(chain.stage);
        PhaseRunner runner(chain.stage);
        int32_t built = runUntil(runner, chain.phases[0].name, 5000);
        ASSERT_EQ(runner.SceneName(), chain.phases[0].name);
        for (size_t i = 0; i < chain.phases.size(); ++i) {
            const ChainPhase& phase = chain.phases[i];
            SCOPED_TRACE(phase.name);
            const std::string next =
                i + 1 < chain.phases.size() ? chain.phases[i + 1].name : chain.fin;
            const int32_t death = built + phase.firstVulnerable;
            ASSERT_TRUE(runner.RunTo(death - 1));
            ASSERT_EQ(runner.SceneName(), phase.name);
            Qor::BossScene* boss = runner.Boss();
            ASSERT_TRUE(boss);
            EXPECT_EQ(boss->hp, hpOf(phase.name));
            if (chain.moved == std::string(phase.name)) {
                boss->x = 150.0f;
                boss->y = 200.0f;
            }
            const float x = boss->x;
            const float y = boss->y;
            runner.Kill(hpOf(phase.name));
            ASSERT_TRUE(runner.RunTo(death));
            EXPECT_EQ(runner.SceneName(), next);
            if (runner.Boss()) {
                EXPECT_EQ(runner.Boss()->x, x);
                EXPECT_EQ(runner.Boss()->y, y);
            }
            built = death;
        }
        ASSERT_TRUE(runner.RunTo(built + chain.finSteps - 1));
        EXPECT_EQ(runner.SceneName(), chain.fin);
        ASSERT_TRUE(runner.RunTo(built + chain.finSteps));
        EXPECT_EQ(runner.SceneName(), chain.after);
    }
}

} // namespace
