// Stage 3 on the scene runner: its timeline and hand-over, its enemies and bullets, and the tunnel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics3D.h"
#include "game/engine/DelayEffect.h"
#include "game/bosses/boss3/Boss3_1.h"
#include "game/engine/HomingPShot.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/stages/DrawStage3Tunnel.h"
#include "game/stages/Stage3.h"
#include "tests/framework/game/graphics/RecordingImage.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using SceneTesting::Added;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;
namespace S3 = Qor::Stage3Classes;

constexpr char kFast[] = "Qor::Stage3Classes::FastEnemy";
constexpr char kSpiral[] = "Qor::Stage3Classes::Spiralenem";
constexpr char kCurten[] = "Qor::Stage3Classes::Curten";
constexpr char kDark[] = "Qor::Stage3Classes::LastDark";
constexpr char kKagome[] = "Qor::Stage3Classes::Kagome";
// The flames' spawn: t 2490, the step after.
constexpr int32_t kFlameStep = 2491;

template <class T> std::vector<T*> listed(Qor::GamePanel& game) {
    std::vector<T*> found;
    for (Qor::Enemy* enemy : game.enemies)
        if (auto* t = dynamic_cast<T*>(enemy)) found.push_back(t);
    return found;
}

template <class T> std::vector<T*> shotsOf(Qor::GamePanel& game) {
    std::vector<T*> found;
    for (Qor::Shot* shot : game.enemyShots)
        if (auto* t = dynamic_cast<T*>(shot)) found.push_back(t);
    return found;
}

// t is the script's time: the step that spawns at t is step t + 1.
struct Spawn {
    int32_t t;
    const char* type;
    float x, y, vx, vy;
    int32_t hp;
    // FastEnemy only.
    int32_t kind = 0;
    float baseAngle = 0.0f;
};

struct Fast {
    int32_t kind;
    float baseAngle;
    int32_t ringCount;
    bool invincible;
};

// How many of type were handed over in a step (by default the runner's last).
int32_t spawnedIn(const SceneRunner& runner, const char* type, int32_t step = 0) {
    if (step == 0) step = runner.Steps();
    int32_t n = 0;
    for (const Added& a : runner.AddedOf(type))
        n += a.step == step;
    return n;
}

// The steps in which anything of type was handed over, once each.
std::vector<int32_t> stepsWith(const SceneRunner& runner, const char* type) {
    std::vector<int32_t> steps;
    for (const Added& a : runner.AddedOf(type))
        if (steps.empty() || steps.back() != a.step) steps.push_back(a.step);
    return steps;
}

std::vector<Spawn> expectedTimeline() {
    std::vector<Spawn> s = {
        {220, kFast, 270, -4, 0, 5, 50, 39, 90},
        {270, kFast, 490, 602, 0, -5, 50, 39, -90},
        {270, kFast, 50, 602, 0, -5, 50, 39, -90},
        {370, kFast, 541, 299, -5, 0, 50, 11, 180},
        {370, kFast, -1, 99, 5, 0, 50, 11, 180},
        {430, kFast, 541, -4, -3.5f, 3.9f, 50, 44, 131.8f},
        {490, kFast, -1, -4, 3.5f, 3.9f, 50, 44, 48.2f},
        {590, kSpiral, 74, -10, 0, 1.4f, 350},
        {590, kSpiral, 466, -10, 0, 1.4f, 350},
    };
    for (int k = 0; k < 8; ++k)
        s.push_back({1110 + 30 * k, kCurten, -6, 71, 2.8f, 0, 30});
    for (int k = 0; k < 3; ++k) {
        s.push_back({1350 + 30 * k, kCurten, -6, 71, 2.8f, 0, 30});
        s.push_back({1350 + 30 * k, kCurten, 546, 151, -2.8f, 0, 30});
    }
    for (int k = 0; k < 8; ++k)
        s.push_back({1440 + 30 * k, kCurten, 546, 151, -2.8f, 0, 30});
    s.push_back({1840, kDark, 270, 1, 0, 1.7f, 650});
    const float flames[6][4] = {
        {615.2f, 299.0f, -2.4f, 0.0f},       {442.6f, 597.952f, -1.2f, -2.07846f},
        {97.4f, 597.952f, 1.2f, -2.07846f},  {-75.2f, 299.0f, 2.4f, 0.0f},
        {97.4f, 0.04803f, 1.2f, 2.07846f},   {442.6f, 0.04803f, -1.2f, 2.07846f},
    };
    for (const auto& f : flames)
        s.push_back({2490, kKagome, f[0], f[1], f[2], f[3], 900});
    return s;
}

// Every enemy with its spawn values, the hand-over at t 3690, whatever the difficulty.
TEST(Stage3Test, TimelineSpawnsEveryEnemyAndHandsOverToTheFinalBossAt3690) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        SceneRunner runner("Stage3", RunOptions{.difficulty = d});
        // What the fast eyes hold at the end of their first step.
        std::vector<Fast> fastAtSpawn;
        while (runner.Steps() <= 490) {
            ASSERT_TRUE(runner.Step());
            // A step's fast eyes are the last listed once it ends.
            const auto fast = listed<S3::FastEnemy>(runner.Game());
            for (auto it = fast.end() - spawnedIn(runner, kFast); it != fast.end(); ++it)
                fastAtSpawn.push_back(
                    {(*it)->bulletKind, (*it)->ringBaseAngle, (*it)->ringCount, (*it)->invincible});
        }
        ASSERT_TRUE(runner.RunTo(3690));
        ASSERT_TRUE(dynamic_cast<Qor::Stage3*>(runner.Game().scene));
        ASSERT_TRUE(runner.Step());
        EXPECT_TRUE(dynamic_cast<Qor::Boss3_1*>(runner.Game().scene)) << "handed over at t 3690";

        const std::vector<Added> enemies = runner.AddedTo("enemy");
        const std::vector<Spawn> expected = expectedTimeline();
        ASSERT_EQ(enemies.size(), expected.size());
        size_t fastIndex = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Spawn& e = expected[i];
            const Added& a = enemies[i];
            SCOPED_TRACE("spawn " + std::to_string(i) + " at t " + std::to_string(e.t));
            EXPECT_EQ(a.step, e.t + 1);
            EXPECT_EQ(a.type, e.type);
            EXPECT_NEAR(a.x, e.x, 1e-3);
            EXPECT_NEAR(a.y, e.y, 1e-3);
            EXPECT_NEAR(a.vx, e.vx, 1e-4);
            EXPECT_NEAR(a.vy, e.vy, 1e-4);
            EXPECT_EQ(a.hp, e.hp);
            if (a.type != kFast || fastIndex >= fastAtSpawn.size()) continue;
            const Fast& fast = fastAtSpawn[fastIndex++];
            EXPECT_EQ(fast.kind, e.kind);
            EXPECT_EQ(fast.baseAngle, e.baseAngle);
            EXPECT_EQ(fast.ringCount, 4 + 2 * d);
            EXPECT_TRUE(fast.invincible);
        }
        EXPECT_EQ(fastIndex, 7u);
    }
}


constexpr char kDelayed[] = "Qor::DelayEffect";
constexpr char kAngleShot[] = "Qor::AngleShot";
constexpr char kChn[] = "Qor::Stage3Classes::chnShot";
constexpr char kItem[] = "Qor::Item";

// The classes one at a time on the scene runner's play screen, under a scene that only waits.
class Stage3ClassTest : public ::testing::Test {
protected:
    void start(int32_t difficulty = 0) {
        // One runner at a time: the old one takes its hooks back.
        runner.reset();
        runner = std::make_unique<SceneRunner>("Stage3", RunOptions{.difficulty = difficulty});
        PlayTesting::TestStage::settings.finishAfter = 1 << 30;
        PlayTesting::UseScene(game(), new PlayTesting::TestStage(2));
        Qor::currentGamePanel = &game();
    }
    Qor::GamePanel& game() { return runner->Game(); }
    template <class T> T* spawn(T* enemy) {
        game().AddEnemy(enemy);
        return enemy;
    }
    // Steps until the object has lived age steps; its first step is the next one.
    void stepTo(const Qor::Sprite& object, int32_t age) {
        while (object.frame < age)
            ASSERT_TRUE(runner->Step());
    }
    // The run's step in which an object spawned now reaches age.
    int32_t stepAtAge(int32_t age) const { return runner->Steps() + age; }

    std::unique_ptr<SceneRunner> runner;
};

// Ring sizes, shots per volley, volley sizes and the needles' period, on each difficulty.
TEST_F(Stage3ClassTest, EveryDifficultySizesTheVolleys) {
    const struct {
        int32_t ring, curten, spiralVolleys, spiralFirst, spiralLast, darkVolley, aimed;
    } rows[] = {{4, 1, 58, 140, 539, 30, 1}, {6, 2, 67, 144, 540, 40, 2}, {8, 3, 81, 140, 540, 50, 3}};
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        start(d);
        const int32_t fastVolley = stepAtAge(10);
        spawn(new S3::FastEnemy({.x = 100, .y = 100, .vx = 0, .vy = 0, .bulletKind = 39,
                                 .ringBaseAngle = 90}));
        const int32_t curtenVolley = stepAtAge(9);
        spawn(new S3::Curten(200, 100, 0));
        const int32_t aimedVolley = stepAtAge(100);
        auto* flame = spawn(new S3::Kagome(Qor::Angle(90.0f), 400, 100));
        stepTo(*flame, 100);
        EXPECT_EQ(spawnedIn(*runner, kDelayed, fastVolley), rows[d].ring);
        EXPECT_EQ(spawnedIn(*runner, kDelayed, curtenVolley), rows[d].curten);
        EXPECT_EQ(spawnedIn(*runner, kAngleShot, aimedVolley), rows[d].aimed);

        start(d);
        const int32_t spiralBorn = runner->Steps();
        auto* needle = spawn(new S3::Spiralenem(270, 100));
        stepTo(*needle, 600);
        const std::vector<int32_t> volleys = stepsWith(*runner, kDelayed);
        ASSERT_EQ(int32_t(volleys.size()), rows[d].spiralVolleys);
        EXPECT_EQ(volleys.front() - spiralBorn, rows[d].spiralFirst);
        EXPECT_EQ(volleys.back() - spiralBorn, rows[d].spiralLast);
        for (int32_t step : volleys)
            EXPECT_EQ(spawnedIn(*runner, kDelayed, step), 8) << step;

        start(d);
        auto* ball = spawn(new S3::LastDark(270, 100));
        stepTo(*ball, 144);
        EXPECT_EQ(spawnedIn(*runner, kChn), rows[d].darkVolley);
    }
}

// Hits in the step before the flag clears do nothing; in that step itself they count.
TEST_F(Stage3ClassTest, EyesBecomeVulnerableInTheStepOfTheirAge) {
    start();
    auto* fast = spawn(new S3::FastEnemy({.x = 100, .y = 100, .vx = 0, .vy = 0,
                                          .bulletKind = 39, .ringBaseAngle = 90}));
    auto* curten = spawn(new S3::Curten(300, 100, 0));
    const struct {
        Qor::Enemy* enemy;
        int32_t age, hp;
    } cases[] = {{fast, 19, 50}, {fast, 20, 49}, {curten, 55, 30}, {curten, 56, 29}};
    for (const auto& c : cases) {
        stepTo(*c.enemy, c.age);
        c.enemy->Damage(1);
        EXPECT_EQ(c.enemy->hp, c.hp) << "age " << c.age;
    }
}

// The crosses: the phase drawn at spawn, 3 more after each pair; still, then rising from 521
// and removed above the field.
TEST_F(Stage3ClassTest, SpiralNeedleTurnsItsCrossesAndLeavesUpward) {
    start();
    std::mt19937 reference = game().rng;
    const float phase = 60.0f * PlayTesting::Uniform(reference);
    const int32_t born = runner->Steps();
    auto* needle = spawn(new S3::Spiralenem(270, -10));
    EXPECT_EQ(needle->phase, phase);
    stepTo(*needle, 140);
    EXPECT_NEAR(needle->y, -10.0f + 154.0f, 1e-3);
    EXPECT_EQ(needle->vy, 0.0f);
    const auto held = [&] {
        std::vector<float> degrees;
        for (Qor::Effect* effect : game().effectLayers[Qor::kShotEffectLayer])
            if (auto* delayed = dynamic_cast<Qor::DelayEffect*>(effect))
                degrees.push_back(delayed->shot->heading.GetRadians() * 180.0f / Qor::kPi);
        return degrees;
    };
    const std::vector<float> first = held();
    ASSERT_EQ(first.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        const float p = phase + 3.0f * float(i);
        EXPECT_NEAR(first[2 * i], p + 90.0f * float(i), 1e-3) << i;
        EXPECT_NEAR(first[2 * i + 1], 90.0f - p + 90.0f * float(i), 1e-3) << i;
    }
    stepTo(*needle, 147);
    EXPECT_FLOAT_EQ(needle->phase, phase + 24.0f);
    stepTo(*needle, 520);
    EXPECT_FALSE(needle->offFieldRemoval);
    stepTo(*needle, 521);
    EXPECT_EQ(needle->vy, -3.0f);
    EXPECT_TRUE(needle->offFieldRemoval);
    // From y 144 at 3 a step, past -53 in its 66th rise.
    while (!listed<S3::Spiralenem>(game()).empty())
        ASSERT_TRUE(runner->Step());
    EXPECT_EQ(runner->Steps() - born, 587);
}

} // namespace
