// The stage-2 boss's closing scene, and stage 2 from its first step to its result screen.
#include "game/bosses/boss2/Boss2_fin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/image/FileImage.h"
#include "game/stages/DrawStage2Background.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace {

using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

// The explosion and the ring, no items and no draws; the long closing ends in step 173 with the
// stage clear, no boss meanwhile.
TEST(Boss2_finTest, ClosesWithoutItemsOrDrawsInStep173) {
    PhaseRunner runner("Boss2_fin");
    EXPECT_EQ(runner.constructionDraws, 0);
    EXPECT_EQ(runner.SpawnsAt(1, "Qor::EnemyVanishEffect").size(), 1u);
    EXPECT_EQ(runner.SpawnsAt(1, "Qor::Boss2VanishEffect").size(), 1u);
    ASSERT_TRUE(runner.RunTo(173));
    for (const PhaseTesting::Spawn& s : runner.spawns)
        EXPECT_NE(s.added.list, "item") << s.added.step;
    for (const PhaseTesting::StepRecord& step : runner.steps) {
        EXPECT_EQ(step.draws, 0) << step.step;
        EXPECT_FALSE(step.boss) << step.step;
    }
    EXPECT_EQ(runner.At(172).scene, "Boss2_fin");
    EXPECT_TRUE(runner.Game().scene->finished);
    EXPECT_FALSE(runner.Step()) << "the result screen";
}

// The phases and the closing scene draw the stage-2 corridor from their record's picture at the
// stage's frame, as the stage does.
TEST(Boss2_finTest, TheBossScenesDrawTheCorridor) {
    using Entries = std::vector<GraphicsTesting::DrawRecorder::Entry>;
    auto entries = [](auto draw) {
        GraphicsTesting::DrawRecorder recorder;
        Vesk::Game::Graphics3D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics3D();
        draw(g);
        delete g;
        return recorder.entries;
    };
    for (const char* scene : {"Boss2_1", "Boss2_4", "Boss2_fin"}) {
        SCOPED_TRACE(scene);
        PhaseRunner runner(scene);
        ASSERT_TRUE(runner.RunTo(40));
        const Entries drawn =
            entries([&](Vesk::Game::Graphics3D* g) { runner.Game().scene->DrawBackground(g); });
        const auto purple = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png");
        const Entries expected = entries([&](Vesk::Game::Graphics3D* g) {
            Qor::DrawStage2Background(g, purple, runner.Game().frame);
        });
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].texture, expected[i].texture);
            ASSERT_EQ(drawn[i].vertices.size(), expected[i].vertices.size());
            for (size_t v = 0; v < drawn[i].vertices.size(); ++v) {
                EXPECT_EQ(drawn[i].vertices[v].x, expected[i].vertices[v].x);
                EXPECT_EQ(drawn[i].vertices[v].v, expected[i].vertices[v].v);
            }
        }
    }
}

// Stage 2 on HARD with every boss phase killed in its first vulnerable step, to the result
// screen: the scenes in their order, and a playback of the run's replay hashes alike at every
// step.
TEST(Boss2_finTest, StageTwoPlaysToItsResultAndItsReplayHashesAlike) {
    std::vector<uint64_t> hashes[2];
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        PhaseRunner runner("Stage2", PhaseOptions{.difficulty = 2, .replay = replay});
        std::vector<std::string> scenes;
        const Qor::BossScene* killed = nullptr;
        while (runner.Steps() < 20000) {
            Qor::BossScene* boss = runner.Boss();
            if (boss && boss != killed && !boss->invincible) {
                runner.Kill(boss->hp);
                killed = boss;
            }
            if (!runner.Step()) break;
            if (scenes.empty() || scenes.back() != runner.SceneName())
                scenes.push_back(runner.SceneName());
        }
        ASSERT_GE(scenes.size(), 8u);
        const std::vector<std::string> ending(scenes.end() - 8, scenes.end());
        EXPECT_EQ(ending, (std::vector<std::string>{"Stage2_2", "Boss2_1", "Boss2_2", "Boss2_3",
                                                    "Boss2_4", "Boss2_5", "Boss2_6", "Boss2_fin"}));
        EXPECT_TRUE(runner.Game().scene->finished) << "under the result screen";
        for (const PhaseTesting::StepRecord& step : runner.steps)
            hashes[replay].push_back(step.hash);
    }
    EXPECT_EQ(hashes[0].size(), hashes[1].size());
    EXPECT_TRUE(hashes[0] == hashes[1]);
}

} // namespace
