// The final boss's first phase: the entrance and the music hand-over, the spiral volleys and the
// swings across the middle.
#include "game/bosses/boss3/Boss3_1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/game/sound/SoundManager.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "tests/game/bosses/boss3/Boss3TestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;

constexpr char kBossTrack[] = "sound/謳(3面ボス).ogg";
constexpr char kAngleShot[] = "Qor::AngleShot";

// It hangs at (270, -20) for 170 steps, sinks 130 pixels and stands at 110 exactly in step 301
// as the music-room byte is set; the stage music fades in step 173 only while it plays; its own
// starts in step 381, once.
TEST(Boss3_1Test, HangsSinksAndTakesTheMusicOver) {
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "stage music playing" : "music stopped");
        if (playing)
            Qor::PlayMusic(L"sound/理(3面道中).ogg");
        else
            Vesk::Game::SoundManager::GetInstance()->StopBGM();
        Qor::LoadMusicRoomData().flag[6] = 0;
        PhaseRunner runner("Boss3_1");
        ASSERT_TRUE(runner.RunTo(420));
        EXPECT_EQ(runner.At(170).y, -20.0f);
        EXPECT_EQ(runner.At(171).y, -19.0f);
        EXPECT_EQ(runner.At(300).y, 110.0f);
        EXPECT_EQ(runner.At(301).y, 110.0f);
        EXPECT_EQ(runner.At(420).y, 110.0f) << "stopped in step 301";
        EXPECT_EQ(runner.At(420).x, 270.0f);
        EXPECT_EQ(runner.At(172).fadeFrames, 0);
        EXPECT_EQ(runner.At(173).fadeFrames, playing ? 60 : 0);
        EXPECT_EQ(runner.At(300).musicRoom[6], 0);
        EXPECT_EQ(runner.At(301).musicRoom[6], 1);
        EXPECT_EQ(runner.scene.StepsHeard(kBossTrack), std::vector<int32_t>{381});
        for (int32_t step = 1; step <= 400; ++step)
            ASSERT_EQ(runner.At(step).draws, 0) << step;
    }
    Vesk::Game::SoundManager::GetInstance()->StopBGM();
}

// From step 401 every 6 steps: four fans of d + 4 shots, the arms at b, b + 90, b + 270 and
// b + 540 degrees with b = 1.2 f, each fan's shots 5 degrees apart and half a pixel faster.
TEST(Boss3_1Test, FiresFourArmedSpiralsEverySixSteps) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_1", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(420));
        const std::vector<int32_t> volleys = {401, 407, 413, 419};
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot03.wav"), volleys);
        EXPECT_TRUE(runner.SpawnsAt(400, kAngleShot).empty());
        const int32_t n = d + 4;
        for (int32_t step : volleys) {
            SCOPED_TRACE(step);
            const auto shots = OfKind(runner.SpawnsAt(step, kAngleShot), 101);
            ASSERT_EQ(shots.size(), size_t(4 * n));
            const float b = 1.2f * float(step);
            const float arms[] = {b, b + 90.0f, b + 270.0f, b + 540.0f};
            for (int32_t k = 0; k < 4; ++k) {
                for (int32_t i = 0; i < n; ++i) {
                    const PhaseTesting::Spawn& s = shots[size_t(k * n + i)];
                    EXPECT_NEAR(Turn(arms[k] + 5.0f * float(i), s.heading), 0.0f, 1e-3f) << k;
                    EXPECT_EQ(s.speed, 3.5f + 0.5f * float(i));
                    EXPECT_EQ(s.added.x, 270.0f);
                    EXPECT_EQ(s.added.y, 110.0f);
                }
            }
        }
        EXPECT_NEAR(Turn(481.2f, OfKind(runner.SpawnsAt(401, kAngleShot), 101)[0].heading), 0.0f,
                    1e-3f);
    }
}

// After the 21st volley (step 527) and every 20th after: 70 to 130 pixels across the middle line
// and up to 30 toward the height of 110, in 80 steps; the volley of that step still fires. From
// x 270 it goes left and from y 110 up.
TEST(Boss3_1Test, SwingsAcrossTheMiddleEveryTwentyVolleys) {
    PhaseRunner runner("Boss3_1");
    runner.ForceDraws({0.5f, 0.5f});
    ASSERT_TRUE(runner.RunTo(526));
    EXPECT_EQ(runner.Game().uniformDraws, 0u);
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(527).draws, 2);
    EXPECT_EQ(OfKind(runner.SpawnsAt(527, kAngleShot), 101).size(), 16u);
    ASSERT_TRUE(runner.RunTo(607));
    EXPECT_NEAR(runner.At(607).x, 170.0f, 1e-3f);
    EXPECT_NEAR(runner.At(607).y, 95.0f, 1e-3f);
    runner.ForceDraws({0.0f, 1.0f});
    ASSERT_TRUE(runner.RunTo(727));
    for (int32_t step = 528; step < 647; ++step)
        ASSERT_EQ(runner.At(step).draws, 0) << step;
    EXPECT_EQ(runner.At(647).draws, 2);
    EXPECT_NEAR(runner.At(727).x, 240.0f, 1e-3f) << "right, 70";
    EXPECT_NEAR(runner.At(727).y, 125.0f, 1e-3f) << "down, 30";
}

} // namespace
