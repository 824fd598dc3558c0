// Stage 1 from its first step to its result sheet on every difficulty, each boss phase killed in
// the first step it can be hit: every scene of the chain in turn, and the run played back from
// its input repeating the live one step for step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/game/Frame.h"
#include "game/engine/BossScene.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

const std::vector<std::string> kChain = {
    "Stage1",  "BossH1_1", "BossH1_2", "BossH1_3", "BossH1_4", "BossH1_fin", "Stage1_2",
    "Boss1_1", "Boss1_2",  "Boss1_3",  "Boss1_4",  "Boss1_5",  "Boss1_6",    "Boss1_fin"};

std::string sceneName(const Qor::GamePanel& game) {
    const std::string name = SceneTesting::TypeName(typeid(*game.scene));
    return name.substr(name.rfind(':') + 1);
}

// The script step in which the phase can first be hit.
int32_t firstVulnerable(const std::string& phase) {
    if (phase == "BossH1_1") return 51;
    if (phase == "Boss1_1") return 91;
    if (phase == "Boss1_4") return 141;
    return 61;
}

struct Played {
    std::vector<uint64_t> hashes;
    std::vector<std::string> scenes;
};

// Until the result sheet stops the steps.
Played playStage1(int32_t difficulty, bool replay) {
    constexpr size_t kMostSteps = 20000;
    Played played;
    SceneRunner runner("Stage1",
                       RunOptions{.difficulty = difficulty, .seed = 4242, .replay = replay});
    Qor::GamePanel& game = runner.Game();
    played.scenes.push_back(sceneName(game));
    while (played.hashes.size() < kMostSteps) {
        if (Qor::BossScene* boss = game.boss;
            boss && boss->frame + 1 == firstVulnerable(sceneName(game)))
            game.AddPlayerShot(new PlayTesting::TestPShot("kill", boss->x, boss->y, boss->hp));
        if (!runner.Step()) break;
        played.hashes.push_back(Qor::HashState(game));
        if (sceneName(game) != played.scenes.back()) played.scenes.push_back(sceneName(game));
    }
    auto* result = dynamic_cast<PlayTesting::TestScreen*>(
        Vesk::Game::Frame::GetInstance()->panels.back().Get());
    EXPECT_TRUE(result && result->name == "result");
    EXPECT_EQ(game.stage, 0);
    return played;
}

class Stage1ClearTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(Stage1ClearTest, TheStagePlaysToItsResultAndBackFromItsInput) {
    const Played live = playStage1(GetParam(), false);
    EXPECT_EQ(live.scenes, kChain);
    const Played playback = playStage1(GetParam(), true);
    ASSERT_EQ(playback.hashes.size(), live.hashes.size());
    for (size_t i = 0; i < live.hashes.size(); ++i)
        ASSERT_EQ(playback.hashes[i], live.hashes[i]) << "step " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1ClearTest, ::testing::Values(0, 1, 2));

} // namespace
