// The final boss's phases 4 to 9 as wholes: played by the real ship on HARD, shot down by its
// shots and bomb under a fixed script of keys and played back from the replay of that run step
// for step; undamaged on every difficulty, alike in two runs of one seed; killed mid-script.
#include <gtest/gtest.h>

#include <dinput.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/bosses/PhaseTable.h"
#include "game/engine/BossScene.h"
#include "game/engine/Effect.h"
#include "game/engine/Shot.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

constexpr int32_t kMostSteps = 6000;
constexpr uint32_t kSeed = 777;

struct Phase {
    const char* name;
    const char* next;
    // A step of the script's wait with one of the phase's own objects alive, of this class.
    int32_t kill;
    const char* alive;
};

const Phase kPhases[] = {
    {"Boss3_4", "Boss3_5", 100, "Qor::Boss3_4Classes::RandShot"},
    {"Boss3_5", "Boss3_6", 100, "Qor::AngleShot"},
    {"Boss3_6", "Boss3_7", 224, "Qor::DelayEffect"},
    {"Boss3_7", "Boss3_8", 185, "Qor::Boss3_7Classes::DriShot"},
    {"Boss3_8", "Boss3_9", 400, "Qor::Boss3_8Classes::chargeShot"},
    {"Boss3_9", "Boss3_10", 150, "Qor::AngleLaser"},
};

int32_t hpOf(const std::string& name) {
    for (const Qor::PhaseRow& row : Qor::kPhaseTable)
        if (row.name == name) return row.hp;
    return 0;
}

void PrintTo(const Phase& phase, std::ostream* out) {
    *out << phase.name;
}

std::string sceneName(const Qor::GamePanel& game) {
    if (!game.scene) return "";
    const std::string name = SceneTesting::TypeName(typeid(*game.scene));
    return name.substr(name.rfind(':') + 1);
}

// The keys of step s: down to y 450 from the ship's start, then sweeps left and right along it,
// slow in every second span of 250 steps; the shot held and one bomb when shooting.
std::vector<int> keysAt(int32_t s, bool shooting) {
    std::vector<int> keys;
    if (shooting) keys.push_back(DIK_Z);
    if (shooting && s == 700) keys.push_back(DIK_X);
    if ((s / 250) % 2 == 1) keys.push_back(DIK_LSHIFT);
    if (s <= 10) {
        keys.push_back(DIK_DOWN);
        return keys;
    }
    const int32_t t = (s - 11) % 200;
    keys.push_back(t < 50 || t >= 150 ? DIK_LEFT : DIK_RIGHT);
    return keys;
}

struct Played {
    std::vector<uint64_t> hashes;
    // The step the phase died in, 0 if it did not.
    int32_t death = 0;
    std::string after;
    int32_t hp = 0;
    Qor::InputRecord inputs;
};

// Live under the key script until the phase dies or steps have run; or, given inputs, their
// playback for as many steps as they hold.
Played play(const Phase& phase, int32_t difficulty, int32_t steps, bool shooting,
            const Qor::InputRecord* inputs = nullptr) {
    Played played;
    SceneRunner runner(phase.name, RunOptions{.difficulty = difficulty,
                                              .seed = kSeed,
                                              .replay = inputs != nullptr,
                                              .inputs = inputs});
    Qor::GamePanel& game = runner.Game();
    // A replay starts on a stage, whose hand-over makes its boss the current one; started on the
    // phase itself, the playback is given it as the live run has it.
    if (inputs && game.scene && game.scene->isBoss)
        game.boss = static_cast<Qor::BossScene*>(game.scene);
    if (inputs) steps = int32_t((*inputs)[0].size());
    while (runner.Steps() < steps) {
        const int32_t before = runner.Steps();
        ScreenTesting::HoldKeys(inputs ? std::vector<int>{} : keysAt(before + 1, shooting));
        game.Update();
        if (runner.Steps() == before) break;
        played.hashes.push_back(Qor::HashState(game));
        if (sceneName(game) != phase.name) {
            played.death = runner.Steps();
            break;
        }
    }
    played.after = sceneName(game);
    if (game.boss) played.hp = game.boss->hp;
    if (!inputs) played.inputs = game.GetRecordedInputs();
    return played;
}

class Boss3MiddlePhasesTest : public ::testing::TestWithParam<Phase> {};

TEST_P(Boss3MiddlePhasesTest, TheShipShootsThePhaseDownAndItsReplayRepeatsTheRun) {
    const Phase& phase = GetParam();
    const Played live = play(phase, 2, kMostSteps, true);
    ASSERT_GT(live.death, 0) << "still standing after " << kMostSteps << " steps";
    EXPECT_EQ(live.after, phase.next);
    ASSERT_EQ(live.inputs[0].size(), size_t(live.death));
    const Played playback = play(phase, 2, 0, true, &live.inputs);
    EXPECT_EQ(playback.death, live.death);
    EXPECT_EQ(playback.after, phase.next);
    ASSERT_EQ(playback.hashes.size(), live.hashes.size());
    for (size_t i = 0; i < live.hashes.size(); ++i)
        ASSERT_EQ(playback.hashes[i], live.hashes[i]) << "step " << i + 1;
    std::printf("%s shot down in step %d\n", phase.name, live.death);

    const Played idle = play(phase, 2, kMostSteps, false);
    EXPECT_EQ(idle.death, 0);
    EXPECT_EQ(idle.after, phase.name);
    EXPECT_EQ(idle.hp, hpOf(phase.name));
    EXPECT_EQ(int32_t(idle.hashes.size()), kMostSteps);
}

// Undamaged on each difficulty, the ship moving but not shooting: the state the same step for
// step in two runs of one seed.
TEST_P(Boss3MiddlePhasesTest, EachDifficultyRunsTheSameTwice) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const Played first = play(GetParam(), d, 1500, false);
        ASSERT_EQ(first.hashes.size(), 1500u);
        EXPECT_EQ(first.after, GetParam().name);
        EXPECT_EQ(play(GetParam(), d, 1500, false).hashes, first.hashes);
    }
}

// Killed mid-wait on HARD with its own bullets alive (lasers, stopped charges, mines and pending
// shots among them), a phase leaves them to the next, whose first clear turns each into a kind-8
// item; closing the run then leaves nothing behind (the sanitizer's leak check).
TEST_P(Boss3MiddlePhasesTest, AKilledPhaseLeavesItsBulletsToTheNextPhasesFirstClear) {
    const Phase& phase = GetParam();
    PhaseTesting::PhaseRunner runner(phase.name, {.difficulty = 2});
    ASSERT_TRUE(runner.RunTo(phase.kill - 1));
    runner.Kill(runner.Boss()->hp);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), phase.next);
    Qor::GamePanel& game = runner.Game();
    size_t left = 0, alive = 0;
    for (const Qor::Shot* shot : game.enemyShots) {
        left += shot->alive;
        alive += shot->alive && SceneTesting::TypeName(typeid(*shot)) == phase.alive;
    }
    for (const Qor::Effect* effect : game.effectLayers[Qor::kShotEffectLayer]) {
        left += effect->alive;
        alive += effect->alive && SceneTesting::TypeName(typeid(*effect)) == phase.alive;
    }
    EXPECT_GT(alive, 0u) << phase.alive;
    ASSERT_TRUE(runner.Step());
    size_t items = 0;
    for (const PhaseTesting::Spawn& spawn : runner.SpawnsAt(phase.kill + 1, "Qor::Item"))
        items += spawn.kind == 8;
    EXPECT_EQ(items, left);
    ASSERT_TRUE(runner.RunTo(phase.kill + 30));
    runner.scene.Close();
}

// The fifth and seventh phases drop 20 point items in step 3, between the clears, 4 draws each.
TEST(Boss3MiddlePhasesRewardTest, TwentyPointItemsComeAfterTheFirstWait) {
    for (const char* phase : {"Boss3_5", "Boss3_7"}) {
        SCOPED_TRACE(phase);
        PhaseTesting::PhaseRunner runner(phase);
        ASSERT_TRUE(runner.RunTo(61));
        const std::vector<PhaseTesting::Spawn> items = runner.SpawnsAt(3, "Qor::Item");
        ASSERT_EQ(items.size(), 20u);
        for (const PhaseTesting::Spawn& item : items)
            EXPECT_EQ(item.kind, 0);
        EXPECT_EQ(runner.At(3).draws, 80);
        for (int32_t step = 1; step <= 60; ++step) {
            if (step != 3) {
                ASSERT_EQ(runner.At(step).draws, 0) << step;
            }
        }
        EXPECT_TRUE(runner.At(60).invincible);
        EXPECT_FALSE(runner.At(61).invincible);
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, Boss3MiddlePhasesTest, ::testing::ValuesIn(kPhases),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
