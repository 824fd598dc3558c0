// Each real ship in a scripted live run (firing, slow mode, a bomb of each kind, a death) is
// recorded, filed and played back, one step a frame and fast-forwarded: the state hash agrees
// at every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dinput.h>

#include "ShipTestSupport.h"
#include "game/app/saves/ReplayData.h"

namespace {

using namespace ShipTesting;
using PlayTesting::TestStage;

constexpr int32_t kStageSteps[Qor::GamePanel::kStages] = {900, 5, 5};

// Enemies cross the upper field at random heights; every fourth step a shot crosses it the other
// way, above the ship, which never moves up; at step 700 a shot lies on the ship.
void script(TestStage& scene) {
    Qor::GamePanel& game = *scene.gamePanel;
    const int32_t f = scene.frame;
    if (f >= kStageSteps[scene.stage]) {
        scene.Finish();
        return;
    }
    if (f % 30 == 0) {
        const float column = game.NextUniform();
        auto* enemy = new PlayTesting::TestEnemy("e", 40, -10.0f, 60.0f + column * 190.0f, 16.0f);
        enemy->vx = 1.5f;
        enemy->offFieldRemoval = true;
        game.AddEnemy(enemy);
    }
    if (f % 4 == 0) {
        const float column = game.NextUniform();
        auto* shot = new PlayTesting::TestShot("s", 560.0f, 40.0f + column * 240.0f);
        shot->vx = -3.0f;
        shot->offFieldRemoval = true;
        game.AddEnemyShot(shot);
    }
    if (f == 700)
        game.AddEnemyShot(
            new PlayTesting::TestShot("hit", game.player->x, game.player->y, false, 12.0f));
}

// The keys of live frame n: the shot held but for a pause, a sweep left and right, slow mode
// from 350 to 500, a bomb at 100 and a slow one at 420.
std::vector<int> liveKeys(int n) {
    std::vector<int> keys;
    if (n < 500 || n >= 560) keys.push_back(DIK_Z);
    keys.push_back((n / 60) % 2 == 0 ? DIK_LEFT : DIK_RIGHT);
    if (n >= 350 && n < 500) keys.push_back(DIK_LSHIFT);
    if (n == 100 || n == 420) keys.push_back(DIK_X);
    return keys;
}

struct Seen {
    std::vector<uint64_t> hashes;
    int32_t bombsUsed = 0;
    int32_t livesLost = 0;
    size_t mostItems = 0;
};

class ShipReplayTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        TestStage::settings.spawn = script;
    }
    void TearDown() override {
        std::filesystem::remove("rep_ship.dat");
        ShipTest::TearDown();
    }

    // Plays the run on the Frame until the end roll or the title, closing every screen that
    // covers it.
    Seen play(Vesk::Ptr<Qor::GamePanel> game, bool fastForward) {
        Seen seen;
        int32_t bombs = 3, lives = 2;
        PlayTesting::StepCallbacks().clear();
        PlayTesting::StepCallbacks().push_back([&](Qor::GamePanel& g) {
            seen.hashes.push_back(Qor::HashState(g));
            if (g.player->bombs < bombs) seen.bombsUsed += bombs - g.player->bombs;
            if (g.player->lives < lives) ++seen.livesLost;
            bombs = g.player->bombs;
            lives = g.player->lives;
            seen.mostItems = std::max(seen.mostItems, g.items.size());
        });
        Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
        app->panels.clear();
        app->AddPanel(game);
        for (int n = 0; n < 5000; ++n) {
            auto* top = dynamic_cast<PlayTesting::TestScreen*>(app->panels.back().Get());
            if (top && (top->name == "end roll" || top->name == "title")) break;
            if (top) top->closed = 1;
            std::vector<int> keys;
            if (!game->replay) keys = liveKeys(n);
            if (game->replay && fastForward) keys = {DIK_X};
            PlayTesting::RunFrame(keys);
        }
        PlayTesting::StepCallbacks().clear();
        return seen;
    }
};

TEST_F(ShipReplayTest, EachShipPlaysBackStepForStep) {
    for (int32_t ship = 0; ship < 3; ++ship) {
        SCOPED_TRACE("ship " + std::to_string(ship));
        PlayTesting::clockValue = 777u + uint32_t(ship);
        Vesk::Ptr<Qor::GamePanel> live = PlayTesting::NewRun(ship, 1);
        const Seen recorded = play(live, false);
        EXPECT_EQ(recorded.bombsUsed, 2);
        EXPECT_EQ(recorded.livesLost, 1);
        EXPECT_GT(recorded.mostItems, 0u) << "enemies were hit";
        ASSERT_TRUE(Qor::SaveReplay(L"rep_ship.dat", live->difficulty, live->ship, live->seed,
                                    L"ship", 0, live->GetRecordedInputs()));
        live.Reset();
        for (bool fastForward : {false, true}) {
            SCOPED_TRACE(fastForward ? "fast-forward" : "one step a frame");
            const Seen played =
                play(Vesk::MakePtr<Qor::GamePanel>(Qor::OpenReplay(L"rep_ship.dat")), fastForward);
            ASSERT_EQ(played.hashes.size(), recorded.hashes.size());
            for (size_t i = 0; i < played.hashes.size(); ++i)
                ASSERT_EQ(played.hashes[i], recorded.hashes[i]) << "step " << i;
        }
    }
}

} // namespace
