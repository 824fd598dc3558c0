// The stage-1 boss's first phase: its entrance and the music hand-over, the ring volleys and the
// aimed shots of a pass, and the shots' random splits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game/sound/SoundManager.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/boss1/Boss1_1.h"
#include "game/engine/GamePanel.h"
#include "tests/game/bosses/boss1/Boss1TestSupport.h"

namespace {

using namespace Boss1Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kBossTrack[] = "sound/触(1面ボス).ogg";
constexpr char kDivShot[] = "Qor::Boss1_1Classes::DivShot";
constexpr char kAngleShot[] = "Qor::AngleShot";
constexpr char kDelay[] = "Qor::DelayEffect";

// It drifts down for 60 steps, takes the music over in step 61 and stands; the stage music
// fades in step 3 only while it plays.
TEST(Boss1_1Test, DriftsInAndTakesTheMusicOver) {
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "stage music playing" : "music stopped");
        if (playing)
            Qor::PlayMusic(L"sound/始(1面道中).ogg");
        else
            Vesk::Game::SoundManager::GetInstance()->StopBGM();
        Qor::LoadMusicRoomData().flag[2] = 0;
        PhaseRunner runner("Boss1_1");
        ASSERT_TRUE(runner.RunTo(62));
        EXPECT_EQ(runner.At(2).fadeFrames, 0);
        EXPECT_EQ(runner.At(3).fadeFrames, playing ? 60 : 0);
        EXPECT_EQ(runner.At(59).y, 108.0f);
        EXPECT_EQ(runner.At(60).y, 110.0f);
        EXPECT_EQ(runner.At(62).y, 110.0f) << "stopped in step 61";
        EXPECT_EQ(runner.At(62).x, 270.0f);
        EXPECT_EQ(runner.scene.StepsHeard(kBossTrack), std::vector<int32_t>{61});
        EXPECT_EQ(runner.At(60).musicRoom[2], 0);
        EXPECT_EQ(runner.At(61).musicRoom[2], 1);
    }
    Vesk::Game::SoundManager::GetInstance()->StopBGM();
}

// d + 3 rings of 72 from step 91, each of one draw and one ring sound; the first aimed shot
// after the random move; the next pass 300 + 8d steps after the first.
TEST(Boss1_1Test, APassFiresItsRingsThenItsAimedShots) {
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss1_1", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(90));
        runner.ForceDraws({0.5f});
        ASSERT_TRUE(runner.RunTo(400 + 8 * d));
        std::vector<int32_t> rings;
        for (int32_t i = 0; i < d + 3; ++i)
            rings.push_back(91 + 8 * i);
        EXPECT_EQ(StepsOf(runner, kAngleShot, 99, 1, 390 + 8 * d), rings);
        const std::vector<int32_t> sounds = runner.scene.StepsHeard("sound/shot07.wav");
        EXPECT_EQ(std::vector<int32_t>(sounds.begin(), sounds.begin() + d + 3), rings);
        for (int32_t step : rings) {
            SCOPED_TRACE(step);
            EXPECT_EQ(runner.At(step).draws, 1);
            const auto ring = OfKind(runner.SpawnsAt(step, kAngleShot), 99);
            ASSERT_EQ(ring.size(), 72u);
            for (size_t k = 0; k < ring.size(); ++k) {
                EXPECT_EQ(ring[k].speed, 3.0f);
                EXPECT_NEAR(Turn(ring[0].heading + 5.0f * float(k), ring[k].heading), 0.0f, 1e-3f);
            }
        }
        EXPECT_NEAR(Turn(0.0f, OfKind(runner.SpawnsAt(91, kAngleShot), 99)[0].heading), 2.5f, 1e-4f)
            << "offset 5r";
        const std::vector<int32_t> shots = StepsOf(runner, kDivShot, -1, 1, 400 + 8 * d);
        ASSERT_EQ(shots.size(), 12u);
        EXPECT_EQ(shots.front(), 175 + 8 * d);
        EXPECT_EQ(shots.back(), 175 + 8 * d + 88);
        EXPECT_EQ(StepsOf(runner, kAngleShot, 99, 391, 400 + 8 * d).front(), 391 + 8 * d);
    }
}

// A split on r >= 0.98 - 0.01d: two pending shots of kind 96 turned 90 degrees either way, in
// 15 steps; the float below does not split, and the shot flies on.
TEST(Boss1_1Test, AnAimedShotSplitsOnItsDraw) {
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        const float threshold = 0.98f - 0.01f * float(d);
        PhaseRunner runner("Boss1_1", PhaseOptions{.difficulty = d});
        const int32_t first = 175 + 8 * d;
        ASSERT_TRUE(runner.RunTo(first - 1));
        runner.ForceDraws({threshold});
        ASSERT_TRUE(runner.Step());
        const auto shot = runner.SpawnsAt(first, kDivShot);
        ASSERT_EQ(shot.size(), 1u);
        EXPECT_EQ(runner.At(first).draws, 1);
        const auto pair = runner.SpawnsAt(first, kDelay);
        ASSERT_EQ(pair.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(pair[i].kind, 96);
            EXPECT_EQ(pair[i].delay, 15);
            EXPECT_EQ(pair[i].speed, 3.5f);
            EXPECT_NEAR(Turn(shot[0].heading, pair[i].heading), i == 0 ? 90.0f : -90.0f, 1e-3f);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot02.wav"), std::vector<int32_t>{first});
        runner.ForceDraws({Below(threshold)});
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.At(first + 1).draws, 1) << "the one shot still draws";
        EXPECT_TRUE(runner.SpawnsAt(first + 1, kDelay).empty());
    }
}

// A shot that leaves the field in its move draws nothing in that step; one aimed at a player on
// the boss's centre flies along 0 degrees and still splits.
TEST(Boss1_1Test, AShotLeavingTheFieldDrawsNothing) {
    PhaseRunner runner("Boss1_1");
    ASSERT_TRUE(runner.RunTo(4));
    Qor::GamePanel& game = runner.Game();
    game.AddEnemyShot(new Qor::Boss1_1Classes::DivShot(Qor::Angle(), 587.0f, 300.0f));
    game.AddEnemyShot(
        new Qor::Boss1_1Classes::DivShot(Qor::Angle(0.0f, 0.0f, false), 300.0f, 300.0f));
    runner.ForceDraws({1.0f});
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(5).draws, 1) << "only the shot inside the field";
    const auto pair = runner.SpawnsAt(5, kDelay);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].heading, 90.0f);
    EXPECT_EQ(pair[1].heading, -90.0f);
    EXPECT_EQ(pair[0].added.x, 305.0f);
}

} // namespace
