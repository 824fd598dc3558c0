// The frame every phase shares, on the phase runner: the chains from the stage hand-overs, the
// step each phase can first be hit in, the random move and the replay check of every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/bosses/BossPhase.h"
#include "game/bosses/PhaseTable.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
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

// Before its first vulnerable step a hit changes nothing (BossH1_1 has no shape yet, so the shot
// flies on); in it one hit point less than all leaves the phase standing, and the last one kills.
TEST(BossPhaseTest, APhaseCanFirstBeHitInItsFirstVulnerableStep) {
    struct Case {
        const char* phase;
        int32_t lastInvincible;
        bool passesThrough;
        const char* next;
    };
    const Case cases[] = {
        {"BossH1_1", 50, true, "BossH1_2"},
        {"BossH1_2", 60, false, "BossH1_3"},
        {"BossH1_3", 60, false, "BossH1_4"},
        {"BossH1_4", 60, false, "BossH1_fin"},
        // The final boss.
        {"Boss3_1", 400, false, "Boss3_2"},
        {"Boss3_2", 60, false, "Boss3_3"},
        {"Boss3_3", 60, false, "Boss3_4"},
        {"Boss3_4", 60, false, "Boss3_5"},
        {"Boss3_5", 60, false, "Boss3_6"},
        {"Boss3_6", 60, false, "Boss3_7"},
        {"Boss3_7", 60, false, "Boss3_8"},
        {"Boss3_8", 60, false, "Boss3_9"},
        {"Boss3_9", 60, false, "Boss3_10"},
        {"Boss3_10", 60, false, "Boss3_fin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        const int32_t hp = hpOf(c.phase);
        PhaseTesting::StepRecord untouched;
        {
            PhaseRunner alone(c.phase);
            ASSERT_TRUE(alone.RunTo(c.lastInvincible));
            untouched = alone.At(c.lastInvincible);
        }
        PhaseRunner runner(c.phase);
        ASSERT_TRUE(runner.RunTo(c.lastInvincible - 1));
        runner.Kill(hp);
        ASSERT_TRUE(runner.Step());
        const PhaseTesting::StepRecord& hit = runner.At(c.lastInvincible);
        EXPECT_EQ(hit.hp, hp);
        EXPECT_TRUE(hit.invincible);
        EXPECT_EQ(hit.shape, !c.passesThrough);
        EXPECT_EQ(hit.draws, untouched.draws);
        EXPECT_EQ(runner.Game().playerShots.size(), c.passesThrough ? 1u : 0u);
        if (!c.passesThrough) {
            EXPECT_EQ(hit.hash, untouched.hash) << "nothing changed";
        }
        for (Qor::PShot* shot : runner.Game().playerShots)
            shot->Erase();
        runner.Kill(hp - 1);
        ASSERT_TRUE(runner.Step());
        EXPECT_FALSE(runner.At(c.lastInvincible + 1).invincible);
        EXPECT_EQ(runner.At(c.lastInvincible + 1).hp, 1);
        EXPECT_EQ(runner.SceneName(), c.phase);
        runner.Kill(1);
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.SceneName(), c.next);
    }
}

// Two forced draws: y from the top of the band, x a step or two toward the middle line, which a
// boss standing on it crosses to the right; the reward's extra item, then its point items.
TEST(BossPhaseTest, TheRandomMoveAndTheRewardDrawInTheirOrder) {
    struct Case {
        const char* name;
        float x;
        std::vector<float> draws;
        float tx, ty;
    };
    const Case cases[] = {
        {"on the middle line, lowest draws", 270.0f, {0.0f, 0.0f}, 330.0f, 100.0f},
        {"on the middle line, highest draws", 270.0f, {1.0f, 1.0f}, 390.0f, 140.0f},
        {"right of it", 300.0f, {0.5f, 0.5f}, 210.0f, 120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhaseRunner runner("BossH1_3");
        ASSERT_TRUE(runner.RunTo(61));
        Qor::BossScene& boss = *runner.Boss();
        boss.x = c.x;
        const uint64_t before = runner.Game().uniformDraws;
        runner.ForceDraws(c.draws);
        Qor::MoveRandomly(boss);
        EXPECT_EQ(runner.Game().uniformDraws - before, 2u);
        ASSERT_TRUE(runner.RunTo(121));
        EXPECT_NEAR(boss.x, c.tx, 1e-3f);
        EXPECT_NEAR(boss.y, c.ty, 1e-3f);
        EXPECT_EQ(boss.vx, 0.0f);
    }
    PhaseRunner runner("BossH1_3");
    ASSERT_TRUE(runner.RunTo(61));
    Qor::BossScene& boss = *runner.Boss();
    const size_t items = runner.Game().items.size();
    const uint64_t before = runner.Game().uniformDraws;
    Qor::GiveReward(boss, {.item = 2, .points = 20});
    EXPECT_EQ(runner.Game().uniformDraws - before, 2u + 20u * 4u);
    ASSERT_EQ(runner.Game().items.size(), items + 21);
    const Qor::Item* life = *std::next(runner.Game().items.begin(), long(items));
    EXPECT_EQ(life->kind, 2);
    EXPECT_EQ(life->x, boss.x);
    EXPECT_EQ(life->vx, 0.0f);
    EXPECT_LT(life->vy, 0.0f);
}

// The hash of each of 1500 steps of an undamaged phase.
std::vector<uint64_t> hashes(const char* phase, int32_t difficulty) {
    PhaseRunner runner(phase, {.difficulty = difficulty, .seed = 99});
    std::vector<uint64_t> found;
    if (!runner.RunTo(1500)) return found;
    EXPECT_EQ(runner.SceneName(), phase) << "undamaged, it stays";
    for (const PhaseTesting::StepRecord& record : runner.steps)
        found.push_back(record.hash);
    return found;
}

// The state hash of every step is the same in two runs of one seed.
void expectSameTwice(const char* phase, int32_t d) {
    SCOPED_TRACE(std::string(phase) + " on " + std::to_string(d));
    const std::vector<uint64_t> first = hashes(phase, d);
    const std::vector<uint64_t> second = hashes(phase, d);
    ASSERT_EQ(first.size(), 1500u);
    EXPECT_EQ(std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin(), 1500)
        << "steps alike before the first difference";
}

// For each phase on each difficulty: no member is left unset, no draw out of order.
TEST(BossPhaseTest, EveryPhaseRunsTheSameTwice) {
    for (const char* phase : {"BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4"}) {
        for (int32_t d = 0; d < 3; ++d)
            expectSameTwice(phase, d);
    }
}

// The final boss's phases apart, a test a difficulty: its last phase's lasers make long runs.
class FinalBossPhasesTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(FinalBossPhasesTest, EachRunsTheSameTwice) {
    for (const char* phase : {"Boss3_1", "Boss3_2", "Boss3_3", "Boss3_10"})
        expectSameTwice(phase, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, FinalBossPhasesTest, ::testing::Values(0, 1, 2));

// A phase killed or its play screen closed anywhere in its script leaves nothing behind (the
// sanitizer's leak check): in the prologue, in its first vulnerable step, mid-wait.
TEST(BossPhaseTest, APhaseEndsCleanlyWhereverItsScriptStands) {
    for (const char* phase : {"BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4",
                              // The final boss.
                              "Boss3_1", "Boss3_2", "Boss3_3", "Boss3_10",
                              // Its phases 4 to 9.
                              "Boss3_4", "Boss3_5", "Boss3_6", "Boss3_7", "Boss3_8", "Boss3_9"}) {
        for (int32_t step : {1, 30, 51, 61, 200}) {
            SCOPED_TRACE(std::string(phase) + " at " + std::to_string(step));
            {
                PhaseRunner killed(phase);
                ASSERT_TRUE(killed.RunTo(step - 1));
                killed.Kill(hpOf(phase));
                ASSERT_TRUE(killed.RunTo(step + 5));
            }
            PhaseRunner closed(phase);
            ASSERT_TRUE(closed.RunTo(step));
            closed.scene.Close();
        }
    }
}

} // namespace
