// The simulation step: the order of one step over every list, the steps a frame runs, the change
// of stage and the end of the run, and a closed play screen.
#include <gtest/gtest.h>

#include <dinput.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "framework/game/input/Joystick.h"
#include "game/app/config/Config.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/saves/ReplayData.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "game/engine/PlayHooks.h"

namespace {

using namespace PlayTesting;
namespace fs = std::filesystem;

void log(const std::string& text) {
    Log().push_back(text);
}

Vesk::Game::Frame* app() {
    return Vesk::Game::Frame::GetInstance();
}

// The run pushed on the Frame, as the title screen leaves it.
Vesk::Ptr<Qor::GamePanel> pushed(Vesk::Ptr<Qor::GamePanel> run) {
    app()->panels.clear();
    app()->AddPanel(run);
    return run;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> names;
    for (const Vesk::Ptr<Vesk::Game::Panel>& panel : app()->panels) {
        auto* screen = dynamic_cast<TestScreen*>(panel.Get());
        if (screen && !screen->closed) names.push_back(screen->name);
    }
    return names;
}

Vesk::Ptr<Qor::ReplayData> replayOf(uint32_t difficulty, uint32_t ship, uint32_t seed) {
    Qor::InputRecord record(3);
    EXPECT_TRUE(
        Qor::SaveReplay(L"rep_step.dat", int(difficulty), int(ship), seed, L"step", 0, record));
    Vesk::Ptr<Qor::ReplayData> data = Qor::OpenReplay(L"rep_step.dat");
    fs::remove("rep_step.dat");
    return data;
}

class GamePanelStepTest : public PlayTest {};

// Objects of the order trace: each logs its updates and erases; the destructor logs the tag.
class TraceEnemy : public TestEnemy {
public:
    using TestEnemy::TestEnemy;
    void Update() override {
        Qor::Enemy::Update();
        log(tag + " update, infos " + std::to_string(gamePanel->enemyInfos.Count()));
        if (onUpdate) onUpdate(*this);
        onUpdate = nullptr;
    }
    void OnErase() override {
        log(tag + " erase");
        Qor::Enemy::OnErase();
    }
    std::function<void(TraceEnemy&)> onUpdate;
};

class TraceShot : public TestShot {
public:
    using TestShot::TestShot;
    void Update() override {
        Qor::Shot::Update();
        log(tag + " update");
    }
    void OnErase() override { log(tag + " erase"); }
};

class TracePShot : public TestPShot {
public:
    using TestPShot::TestPShot;
    void Update() override {
        Qor::PShot::Update();
        log(tag + " update");
    }
    void OnErase() override { log(tag + " erase"); }
};

class TraceBomb : public TestBomb {
public:
    using TestBomb::TestBomb;
    void Update() override {
        Qor::Bomb::Update();
        log(tag + " update");
    }
};

class TraceItem : public TestItem {
public:
    using TestItem::TestItem;
    void Update() override {
        Qor::Item::Update();
        log(tag + " update");
    }
};

// The effect on layer 5 releases its shot in its update, as a delayed shot does.
class TraceEffect : public TestEffect {
public:
    using TestEffect::TestEffect;
    void Update() override {
        Qor::Effect::Update();
        log(tag + " update");
        if (!owned) return;
        gamePanel->AddEnemyShot(owned);
        owned = nullptr;
        Erase();
    }
};

// The scene after the trace's boss phase: logs the frame its script first sees.
struct NextScene : Qor::STGScene {
    void Run() noexcept override {
        log("next script, frame " + std::to_string(frame));
        Wait(100);
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

Qor::STGScene* traceNext() {
    log("CreateNext, boss hp " + std::to_string(Qor::currentGamePanel->boss->hp));
    return new NextScene;
}

// Held by the trace's script past its step, as a script holding the records would.
Qor::GamePanel::EnemyInfoArray heldInfos;

// The trace's boss phase: erases E0, takes the enemy records and finishes.
void traceScript(TestBoss& phase) {
    log("script");
    phase.gamePanel->enemies.front()->Erase();
    heldInfos = phase.gamePanel->GetEnemyInfos();
    phase.Finish();
}

// While it lives, started sounds go to the log as "sound <name>".
struct SoundsInLog {
    SoundsInLog() {
        Qor::soundWatcher = [](const wchar_t* file) { log("sound " + WideText::ToUtf8(file)); };
    }
    ~SoundsInLog() { Qor::soundWatcher = ScreenTesting::RecordSound; }
};

TEST_F(GamePanelStepTest, OneStepRunsEveryPartInItsOrder) {
    Vesk::Ptr<Qor::GamePanel> run = pushed(NewRun(0, 0));
    Qor::GamePanel& game = *run;
    auto* player = static_cast<TestPlayer*>(game.player);
    const float px = player->x;
    const float py = player->y;
    player->onUpdate = [](TestPlayer& p) {
        log("player, infos " + std::to_string(p.gamePanel->enemyInfos.Count()));
    };
    auto* boss = new TestBoss(100, 20.0f, 100, 100, traceScript, traceNext);
    UseScene(game, boss);

    // E0 lies on the ship and under P1; the script erases it first: it never touches either.
    game.AddEnemy(new TraceEnemy("E0", 5, px, py, 100.0f));
    auto* e1 = new TraceEnemy("E1", 1, 200, 100);
    e1->onUpdate = [](TraceEnemy& e) {
        e.gamePanel->AddEnemy(new TraceEnemy("E2", 5, 300, 50));
        e.gamePanel->AddEnemyShot(new TraceShot("S9", 500, 50));
    };
    game.AddEnemy(e1);
    game.AddPlayerShot(new TracePShot("P0", 100, 100));
    game.AddPlayerShot(new TracePShot("P1", 200, 100, 1, 5.0f));
    game.AddBomb(new TraceBomb("B0", 400, 100, 0, 10.0f));
    game.AddEnemyShot(new TraceShot("S8", px + 10, py)); // grazed, not touching the body
    game.AddItem(new TraceItem("I0", px, py, 0, 8.0f));
    for (int layer = 0; layer < Qor::kEffectLayers; ++layer) {
        Qor::Shot* s10 = layer == 5 ? new TraceShot("S10", 400, 100) : nullptr;
        const float x = layer == 5 ? 400.0f : 0.0f;
        game.AddEffect(new TraceEffect("X" + std::to_string(layer), layer, x, 100, s10));
    }
    game.dreamGauge = 1500;
    Log().clear();
    SoundsInLog sounds;

    run->Update();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "script",
                         "E0 erase",
                         "player, infos 2",
                         "E0 update, infos 0",
                         "E1 update, infos 0",
                         "E2 update, infos 0",
                         "boss move",
                         "P0 update",
                         "P1 update",
                         "B0 update",
                         "S8 update",
                         "S9 update",
                         "I0 update",
                         "X0 update",
                         "X1 update",
                         "X2 update",
                         "X3 update",
                         "X4 update",
                         "X5 update",
                         "X6 update",
                         "X7 update",
                         "sound sound/barriar.wav",
                         "sound sound/graze.wav",
                         "sound sound/item.wav",
                         "P0 erase",
                         "E1 erase",
                         "P1 erase",
                         "S10 erase",
                         "S10",
                         "E0",
                         "E1",
                         "P0",
                         "P1",
                         "I0",
                         "X5",
                         "CreateNext, boss hp 99",
                         "boss",
                     }));
    EXPECT_EQ(heldInfos.Count(), 2u);
    heldInfos = Qor::GamePanel::EnemyInfoArray();
    EXPECT_TRUE(player->barrierOn) << "the erased E0 never touched the ship";
    EXPECT_EQ(player->deathTimer, 0);
    EXPECT_EQ(game.grazeCount, 1);
    ASSERT_EQ(game.items.size(), 2u) << "the graze's and the bombed shot's";
    EXPECT_EQ(game.items.front()->kind, 6);
    EXPECT_EQ(game.items.back()->kind, 7);
    EXPECT_EQ(game.items.back()->x, 400.0f);
    EXPECT_EQ(game.enemyShots.size(), 2u);
    EXPECT_EQ(game.boss, nullptr) << "the next scene is no boss phase";

    Log().clear();
    run->Update();
    EXPECT_EQ(Log().front(), "next script, frame 1");
}

} // namespace
