// The frame every phase shares, on the phase runner: the chains from the stage hand-overs, the
// step each phase can first be hit in, the random move and the replay check of every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "game/bosses/BossPhase.h"
#include "game/bosses/PhaseTable.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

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
    // Null: the stage is cleared.
    const char* after;
};

const Chain kChains[] = {
    {.stage = "Stage1",
     .phases = {{"BossH1_1", 51}, {"BossH1_2", 61}, {"BossH1_3", 61}, {"BossH1_4", 61}},
     .moved = "BossH1_2",
     .fin = "BossH1_fin",
     .finSteps = 53,
     .after = "Stage1_2"},
    {.stage = "Stage1_2",
     .phases = {{"Boss1_1", 91},
                {"Boss1_2", 61},
                {"Boss1_3", 61},
                {"Boss1_4", 141},
                {"Boss1_5", 61},
                {"Boss1_6", 61}},
     .moved = "Boss1_3",
     .fin = "Boss1_fin",
     .finSteps = 173,
     .after = nullptr},
    {.stage = "Stage2",
     .phases = {{"BossH2_1", 63}, {"BossH2_2", 61}, {"BossH2_3", 61}, {"BossH2_4", 61}},
     .moved = "BossH2_3",
     .fin = "BossH2_fin",
     .finSteps = 53,
     .after = "Stage2_2"},
    {.stage = "Stage2_2",
     .phases = {{"Boss2_1", 61},
                {"Boss2_2", 61},
                {"Boss2_3", 61},
                {"Boss2_4", 61},
                {"Boss2_5", 61},
                {"Boss2_6", 63}},
     .moved = "Boss2_2",
     .fin = "Boss2_fin",
     .finSteps = 173,
     .after = nullptr},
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

// The result screen over the run after the closing scene's last step; once it has closed, the
// next step starts the next stage.
void expectStageClear(PhaseRunner& runner) {
    auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    ASSERT_FALSE(panels.empty());
    auto* result = dynamic_cast<PlayTesting::TestScreen*>(panels.back().Get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, "result");
    const int32_t cleared = runner.Steps();
    EXPECT_FALSE(runner.Step()) << "no step under the result screen";
    result->closed = 1;
    PlayTesting::RunFrame();
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.Steps(), cleared + 1);
    EXPECT_EQ(runner.Game().stage, 1);
    EXPECT_EQ(runner.Game().frame, 1) << "the new stage's first step";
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
            runner.Kill(hpOf(phase.name));
            ASSERT_TRUE(runner.RunTo(death));
            EXPECT_EQ(runner.SceneName(), next);
            // Where it died, after its own move in that step: its hit points' dream items (kind
            // 3) come from there.
            std::vector<PhaseTesting::Spawn> thrown;
            for (const PhaseTesting::Spawn& item : runner.SpawnsAt(death, "Qor::Item"))
                if (item.kind == 3) thrown.push_back(item);
            ASSERT_FALSE(thrown.empty());
            if (runner.Boss()) {
                EXPECT_EQ(runner.Boss()->x, thrown.front().added.x);
                EXPECT_EQ(runner.Boss()->y, thrown.front().added.y);
            }
            built = death;
        }
        ASSERT_TRUE(runner.RunTo(built + chain.finSteps - 1));
        EXPECT_EQ(runner.SceneName(), chain.fin);
        ASSERT_TRUE(runner.RunTo(built + chain.finSteps));
        if (chain.after)
            EXPECT_EQ(runner.SceneName(), chain.after);
        else
            expectStageClear(runner);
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
        {"BossH1_1", 50, true, "BossH1_2"},  {"BossH1_2", 60, false, "BossH1_3"},
        {"BossH1_3", 60, false, "BossH1_4"}, {"BossH1_4", 60, false, "BossH1_fin"},
        {"Boss1_1", 90, false, "Boss1_2"},   {"Boss1_2", 60, false, "Boss1_3"},
        {"Boss1_3", 60, false, "Boss1_4"},   {"Boss1_4", 140, false, "Boss1_5"},
        {"Boss1_5", 60, false, "Boss1_6"},   {"Boss1_6", 60, false, "Boss1_fin"},
        {"Boss2_1", 60, false, "Boss2_2"},   {"Boss2_2", 60, false, "Boss2_3"},
        {"Boss2_3", 60, false, "Boss2_4"},   {"Boss2_4", 60, false, "Boss2_5"},
        {"Boss2_5", 60, false, "Boss2_6"},   {"Boss2_6", 62, false, "Boss2_fin"},
        {"Boss3_1", 400, false, "Boss3_2"},  {"Boss3_2", 60, false, "Boss3_3"},
        {"Boss3_3", 60, false, "Boss3_4"},   {"Boss3_4", 60, false, "Boss3_5"},
        {"Boss3_5", 60, false, "Boss3_6"},   {"Boss3_6", 60, false, "Boss3_7"},
        {"Boss3_7", 60, false, "Boss3_8"},   {"Boss3_8", 60, false, "Boss3_9"},
        {"Boss3_9", 60, false, "Boss3_10"},  {"Boss3_10", 60, false, "Boss3_fin"},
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

// Every phase the tests below run, each as a test of its own (the runs are long).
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

// The state hash of every step is the same in two runs of one seed, for each phase on each
// difficulty: no member is left unset, no draw out of order. A case per phase, for time.
class EveryPhaseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryPhaseTest, RunsTheSameTwice) {
    const char* phase = GetParam();
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(std::string(phase) + " on " + std::to_string(d));
        const std::vector<uint64_t> first = hashes(phase, d);
        const std::vector<uint64_t> second = hashes(phase, d);
        ASSERT_EQ(first.size(), 1500u);
        EXPECT_EQ(std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin(),
                  1500)
            << "steps alike before the first difference";
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, EveryPhaseTest,
                         ::testing::Values("BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4",
                                           "Boss1_1", "Boss1_2", "Boss1_3", "Boss1_4", "Boss1_5",
                                           "Boss1_6", "Boss2_1", "Boss2_2", "Boss2_3", "Boss2_4",
                                           "Boss2_5", "Boss2_6", "Boss3_1", "Boss3_2", "Boss3_3",
                                           "Boss3_10"),
                         [](const auto& info) { return std::string(info.param); });

// A phase killed or its play screen closed anywhere in its script leaves nothing behind (the
// sanitizer's leak check): in the prologue, in its first vulnerable step, mid-wait, mid-volley.
struct CleanEnd {
    const char* phase;
    int32_t difficulty;
    std::vector<int32_t> steps;
};

const std::vector<int32_t> kAnywhere = {1, 30, 51, 61, 200};

const CleanEnd kCleanEnds[] = {
    {"BossH1_1", 0, kAnywhere},
    {"BossH1_2", 0, kAnywhere},
    {"BossH1_3", 0, kAnywhere},
    {"BossH1_4", 0, kAnywhere},
    // Between rings and between aimed shots; in a burst; in a glide.
    {"Boss1_1", 2, {30, 91, 95, 200}},
    {"Boss1_2", 2, {61, 101}},
    {"Boss1_3", 2, {70, 150}},
    {"Boss1_4", 2, {100, 141, 180}},
    {"Boss1_5", 2, {61, 141}},
    {"Boss1_6", 2, {61, 133}},
    {"Boss2_1", 0, kAnywhere},
    {"Boss2_2", 0, kAnywhere},
    {"Boss2_3", 0, kAnywhere},
    {"Boss2_4", 0, kAnywhere},
    {"Boss2_5", 0, kAnywhere},
    {"Boss2_6", 0, kAnywhere},
    {"Boss3_1", 0, kAnywhere},
    {"Boss3_2", 0, kAnywhere},
    {"Boss3_3", 0, kAnywhere},
    {"Boss3_10", 0, kAnywhere},
    {"Boss3_4", 0, kAnywhere},
    {"Boss3_5", 0, kAnywhere},
    {"Boss3_6", 0, kAnywhere},
    {"Boss3_7", 0, kAnywhere},
    {"Boss3_8", 0, kAnywhere},
    {"Boss3_9", 0, kAnywhere},
};

class EndsCleanlyTest : public ::testing::TestWithParam<CleanEnd> {};

TEST_P(EndsCleanlyTest, WhereverItsScriptStands) {
    const CleanEnd& c = GetParam();
    for (int32_t step : c.steps) {
        SCOPED_TRACE(std::string(c.phase) + " at " + std::to_string(step));
        {
            PhaseRunner killed(c.phase, {.difficulty = c.difficulty});
            ASSERT_TRUE(killed.RunTo(step - 1));
            killed.Kill(hpOf(c.phase));
            ASSERT_TRUE(killed.RunTo(step + 5));
        }
        PhaseRunner closed(c.phase, {.difficulty = c.difficulty});
        ASSERT_TRUE(closed.RunTo(step));
        closed.scene.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, EndsCleanlyTest, ::testing::ValuesIn(kCleanEnds),
                         [](const auto& info) { return std::string(info.param.phase); });

} // namespace
