// The play screen's tests: the headless display with the generated data.dat, the play hooks
// filled with stand-ins (a stage that spawns and waits, a ship, named screens, a fixed clock),
// play-field objects that log their destruction, and a fixture that resets all of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/graphics/RecordingImage.h"
#include "game/engine/Bomb.h"
#include "game/engine/BossScene.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace PlayTesting {

// What the stand-ins did, in order.
std::vector<std::string>& Log();

// The value the stand-in clock gives as the live seed.
extern uint32_t clockValue;

// The first value of the run's uniform draw for a generator seeded with seed (or in that state).
inline float Uniform(std::mt19937& rng) {
    const uint32_t bits = uint32_t(rng());
    return float(bits) * 2.3283064e-10f;
}

// The acceleration along one axis of an item popping by d over the 40 steps of its pop.
inline float PopAcceleration(float d) {
    return ((d * 2.0f) * 0.025f) * -0.025f;
}

// Where a recorded quad of an image w pixels wide landed: its first corner, its centre and the
// turning vector (scale cos, scale sin) that DrawTransformed takes.
struct Placement {
    float left, top, centreX, centreY, a, b;
};
inline Placement PlacementOf(const GraphicsTesting::RecordingImage::Call& call, float w) {
    const Vesk::Game::Vertex2D* v = call.vertices.data();
    return {v[0].x,
            v[0].y,
            (v[0].x + v[3].x) * 0.5f,
            (v[0].y + v[3].y) * 0.5f,
            (v[1].x - v[0].x) / w,
            (v[1].y - v[0].y) / w};
}

// The stand-in stage: logs "stage <n> step <frame>" and calls spawn in each of its first
// finishAfter steps, then finishes. CreateNext gives next() (null when next is empty).
class TestStage : public Qor::STGScene {
public:
    struct Settings {
        int32_t finishAfter = 1;
        void (*spawn)(TestStage& stage) = nullptr;
        Qor::STGScene* (*next)() = nullptr;
    };
    static Settings settings;

    explicit TestStage(int32_t stage) : stage(stage) {}
    ~TestStage() override;
    void Run() noexcept override;
    Qor::STGScene* CreateNext() override;

    int32_t stage;
};

// The stand-in ship: the base step, then onUpdate. Its bomb makes it invincible for 120 steps,
// holds the next for 100 and turns the cancellable shots into items.
class TestPlayer : public Qor::Player {
public:
    explicit TestPlayer(int32_t ship) : ship(ship) {}
    ~TestPlayer() override;
    void Update() override;
    void Bomb() override;

    // What the hook was asked for.
    int32_t ship;
    std::function<void(TestPlayer&)> onUpdate;
    int32_t bombCalls = 0;
};

// The stand-in boss phase: hp and a circle (none for radius 0) at (x, y). Its script is script
// (none: it waits for ever); CreateNext gives next() (null when next is empty). Move logs
// "boss move", the destructor "boss".
class TestBoss : public Qor::BossScene {
public:
    TestBoss(int32_t hp, float radius, float x, float y,
             std::function<void(TestBoss&)> script = nullptr, Qor::STGScene* (*next)() = nullptr);
    ~TestBoss() override;
    void Run() noexcept override;
    Qor::STGScene* CreateNext() override;
    void Move() override;
    void DrawBoss(Vesk::Game::Graphics2D*) override {}

    std::function<void(TestBoss&)> script;
    Qor::STGScene* (*next)();
};

// The stand-in closing scene of a stage: finishes in its first step; CreateNext gives null, the
// stage clear. The destructor logs "closing".
class TestClosing : public Qor::STGScene {
public:
    ~TestClosing() override;
    void Run() noexcept override { Finish(); }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

// A screen the hooks push, known by its name.
class TestScreen : public Vesk::Game::Panel {
public:
    explicit TestScreen(std::string name) : name(std::move(name)) {}
    void Update() override {}
    void Draw2D(Vesk::Game::Graphics2D*) override {}

    std::string name;
};

// Play-field objects that log "<tag>" when deleted.
class TestEnemy : public Qor::Enemy {
public:
    TestEnemy(std::string tag, int32_t hp, float x, float y, float radius = 8.0f);
    ~TestEnemy() override;
    void Draw(Vesk::Game::Graphics2D*) override {}

    std::string tag;
};

class TestShot : public Qor::Shot {
public:
    TestShot(std::string tag, float x, float y, bool uncancellable = false, float radius = 3.0f);
    ~TestShot() override;
    void Draw(Vesk::Game::Graphics2D*) override {}

    std::string tag;
};

class TestPShot : public Qor::PShot {
public:
    TestPShot(std::string tag, float x, float y, int32_t power = 1, float radius = 15.0f);
    ~TestPShot() override;
    void Draw(Vesk::Game::Graphics2D*) override {}

    std::string tag;
};

class TestBomb : public Qor::Bomb {
public:
    TestBomb(std::string tag, float x, float y, int32_t power = 0, float radius = 100.0f);
    ~TestBomb() override;
    void Draw(Vesk::Game::Graphics2D*) override {}

    std::string tag;
};

// With a radius, the item has its circle at once, as if its pop had ended.
class TestItem : public Qor::Item {
public:
    TestItem(std::string tag, float x, float y, int32_t kind, float radius = 0.0f);
    ~TestItem() override;
    // Only the plain move: a placed item stays where the test put it (no pop, fall or homing).
    void Update() override { Qor::Sprite::Update(); }

    std::string tag;
};

// Counts its erases; may own a shot it deletes with itself, as a delayed shot does.
class TestEffect : public Qor::Effect {
public:
    TestEffect(std::string tag, int32_t layer, float x = 0.0f, float y = 0.0f,
               Qor::Shot* owned = nullptr);
    ~TestEffect() override;
    void Draw(Vesk::Game::Graphics2D*) override {}
    void OnErase() override { ++erases; }

    std::string tag;
    Qor::Shot* owned;
    int32_t erases = 0;
};

// The hooks with the stand-ins above; TestStage's settings back to their defaults, no step
// callbacks.
void InstallHooks();

// Called in order after every step of every run, behind the stepEnded hook.
std::vector<std::function<void(Qor::GamePanel&)>>& StepCallbacks();

// Makes scene the run's current one, started, as a scene change does; the old one is deleted.
void UseScene(Qor::GamePanel& game, Qor::STGScene* scene);

// The first line where two state-hash logs differ, as "<line a> | <line b>"; empty when equal.
std::string FirstDifference(const std::string& a, const std::string& b);

// One frame of the main loop over the Frame's panels with these keys held: every panel updated,
// the closed ones removed, then every panel left drawn on the headless display.
void RunFrame(const std::vector<int>& keys = {});

// The run's ship can no longer be hit, grazed or given the barrier: its invincibility is held
// at 10000, refilled after every step (a bomb's own value replaces it until then).
void Untouchable(Qor::GamePanel& game);

// A run built through the hooks, its block on the plain heap as the game makes it.
Vesk::Ptr<Qor::GamePanel> NewRun(int32_t ship, int32_t difficulty);

// Every case starts from the stand-in hooks, an empty log, no score.dat and an empty Frame.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same with a run of ship 0 on EASY, made before each case.
class RunTest : public PlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    Vesk::Ptr<Qor::GamePanel> run;
};

} // namespace PlayTesting
