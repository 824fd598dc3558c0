// Stage 3 on the scene runner: its timeline and hand-over, its enemies and bullets, and the tunnel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/game/graphics/DrawRecorder.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics3D.h"
#include "game/bosses/boss3/Boss3_1.h"
#include "game/engine/DelayEffect.h"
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
        {615.2f, 299.0f, -2.4f, 0.0f},      {442.6f, 597.952f, -1.2f, -2.07846f},
        {97.4f, 597.952f, 1.2f, -2.07846f}, {-75.2f, 299.0f, 2.4f, 0.0f},
        {97.4f, 0.04803f, 1.2f, 2.07846f},  {442.6f, 0.04803f, -1.2f, 2.07846f},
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
    } rows[] = {
        {4, 1, 58, 140, 539, 30, 1}, {6, 2, 67, 144, 540, 40, 2}, {8, 3, 81, 140, 540, 50, 3}};
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        start(d);
        const int32_t fastVolley = stepAtAge(10);
        spawn(new S3::FastEnemy(
            {.x = 100, .y = 100, .vx = 0, .vy = 0, .bulletKind = 39, .ringBaseAngle = 90}));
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
    auto* fast = spawn(new S3::FastEnemy(
        {.x = 100, .y = 100, .vx = 0, .vy = 0, .bulletKind = 39, .ringBaseAngle = 90}));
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

// At age 50 the bullet becomes a slower one of the other kind, turned one way or the other;
// one that left the field, or that a clear erased in that step, never turns.
TEST_F(Stage3ClassTest, TurningBulletBecomesItsSuccessorAtAge50) {
    const struct {
        const char* name;
        bool turn;
        float x, y, heading;
        // Erased by the death clear in the step of age 50.
        bool clearedAt50;
        int32_t kind;
        float degrees;
    } cases[] = {
        {"turn flag set", true, 270, 100, 30, false, 70, 75},
        {"turn flag clear", false, 270, 100, 30, false, 75, -15},
        {"off the field first", true, 270, 640, 90, false, 0, 0},
        {"erased by the death clear", true, 270, 100, 30, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto* shot = new S3::chnShot(c.turn, Qor::Angle(c.heading), c.x, c.y);
        EXPECT_EQ(shot->bulletKind, 79);
        EXPECT_NEAR(std::hypot(shot->vx, shot->vy), 3.2f, 1e-5);
        game().AddEnemyShot(shot);
        const int32_t ageFifty = stepAtAge(50);
        while (runner->Steps() < ageFifty - 1)
            ASSERT_TRUE(runner->Step());
        // 51 after the player's decrement: inside the span that clears the shots.
        if (c.clearedAt50) game().player->deathTimer = 52;
        ASSERT_TRUE(runner->Step());
        EXPECT_TRUE(shotsOf<S3::chnShot>(game()).empty());
        const std::vector<Qor::AngleShot*> next = shotsOf<Qor::AngleShot>(game());
        if (c.kind == 0) {
            EXPECT_TRUE(next.empty());
            continue;
        }
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0]->bulletKind, c.kind);
        EXPECT_EQ(next[0]->speed, 1.9f);
        EXPECT_NEAR(next[0]->heading.GetRadians() * 180.0f / Qor::kPi, c.degrees, 1e-3);
    }
}

// 70 items as it stops at age 100, alive; volleys alternate their turn; shot down, 20 more.
TEST_F(Stage3ClassTest, DarkBallScattersItemsAsItStopsAndWhenShotDown) {
    start();
    auto* ball = spawn(new S3::LastDark(270, 1));
    stepTo(*ball, 99);
    EXPECT_TRUE(ball->invincible);
    EXPECT_TRUE(runner->AddedOf(kItem).empty());
    stepTo(*ball, 100);
    EXPECT_EQ(spawnedIn(*runner, kItem), 70);
    EXPECT_NEAR(ball->y, 171.0f, 1e-3);
    EXPECT_FALSE(ball->invincible);
    for (int32_t age : {144, 153}) {
        stepTo(*ball, age);
        const std::vector<S3::chnShot*> shots = shotsOf<S3::chnShot>(game());
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots.back()->nextKind, age == 144 ? 70 : 75) << age;
    }
    const auto pointItems = [&] {
        int32_t n = 0;
        for (const Qor::Item* item : game().items)
            n += item->kind == 0;
        return n;
    };
    const int32_t before = pointItems();
    ball->Damage(650);
    EXPECT_EQ(pointItems() - before, 20);
    EXPECT_EQ(spawnedIn(*runner, "Qor::EnemyVanishEffect", runner->Steps() + 1), 1);
}

// Every 6 steps four draws pick the pair's kind: 32, plus 8, 4, 2 and 1 for each draw of 0.5 or
// more, in that order.
TEST_F(Stage3ClassTest, FlameTakesItsSpreadKindFromFourDraws) {
    start();
    auto* flame = spawn(new S3::Kagome(Qor::Angle(90.0f), 270, 100));
    std::vector<int32_t> kinds;
    for (int32_t age = 6; age < 100; age += 6) {
        if (age % 15 == 0) continue;
        stepTo(*flame, age - 1);
        std::mt19937 reference = game().rng;
        const uint64_t draws = game().uniformDraws;
        ASSERT_TRUE(runner->Step());
        int32_t kind = 32;
        for (int32_t bit : {8, 4, 2, 1})
            if (PlayTesting::Uniform(reference) >= 0.5f) kind += bit;
        EXPECT_EQ(game().uniformDraws - draws, 4u) << age;
        const std::vector<Qor::AngleShot*> shots = shotsOf<Qor::AngleShot>(game());
        ASSERT_GE(shots.size(), 2u);
        EXPECT_EQ(shots[shots.size() - 2]->bulletKind, kind) << age;
        EXPECT_EQ(shots.back()->bulletKind, kind) << age;
        EXPECT_EQ(flame->bulletKind, 32);
        kinds.push_back(kind);
    }
    EXPECT_GT(std::set<int32_t>(kinds.begin(), kinds.end()).size(), 4u) << "the draws vary";
}

// The distance of an enemy from the centre the flames circle.
float fromCentre(const Qor::Enemy& enemy) {
    return std::hypot(enemy.x - 270.0f, enemy.y - 299.0f);
}

// The six flames draw in spawn order, stop 162.8 from the centre, jump onto the circle of
// 177.244 at age 100, circle it and leave at age 700 scattering 16 items each.
TEST(Stage3Test, FlamesDrawInSpawnOrderAndCircleTheCentre) {
    SceneRunner runner("Stage3");
    Qor::GamePanel& game = runner.Game();
    const int32_t ageSix = kFlameStep + 5;
    ASSERT_TRUE(runner.RunTo(ageSix - 1));
    std::mt19937 reference = game.rng;
    const uint64_t draws = game.uniformDraws;
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(game.uniformDraws - draws, 24u) << "four draws a flame, nothing else";
    int32_t kinds[6];
    for (int32_t& kind : kinds) {
        kind = 32;
        for (int32_t bit : {8, 4, 2, 1})
            if (PlayTesting::Uniform(reference) >= 0.5f) kind += bit;
    }
    const std::vector<S3::Kagome*> flames = listed<S3::Kagome>(game);
    ASSERT_EQ(flames.size(), 6u) << "the two outside the box live on";
    // Handed over pair by pair in spawn order; the pairs of the two outside are gone already.
    std::vector<Added> pairs;
    for (const Added& a : runner.AddedOf(kAngleShot))
        if (a.step == ageSix) pairs.push_back(a);
    ASSERT_EQ(pairs.size(), 12u);
    std::vector<int32_t> surviving;
    for (Qor::AngleShot* shot : shotsOf<Qor::AngleShot>(game))
        if (shot->speed == 10.0f) surviving.push_back(shot->bulletKind);
    EXPECT_EQ(surviving, (std::vector<int32_t>{kinds[1], kinds[1], kinds[2], kinds[2], kinds[4],
                                               kinds[4], kinds[5], kinds[5]}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pairs[2 * i].x, flames[i]->x) << i;
        EXPECT_EQ(pairs[2 * i + 1].y, flames[i]->y) << i;
    }

    S3::Kagome& first = *flames[0];
    const struct {
        int32_t age;
        float x, y;
    } path[] = {{75, 435.2f, 299.0f},
                {76, 432.8f, 299.0f},
                {99, 432.8f, 299.0f},
                {100, 447.2170f, 295.9067f},
                {700, 184.0704f, 454.0211f}};
    for (const auto& p : path) {
        ASSERT_TRUE(runner.RunTo(kFlameStep - 1 + p.age));
        EXPECT_NEAR(first.x, p.x, 0.01) << p.age;
        EXPECT_NEAR(first.y, p.y, 0.01) << p.age;
        if (p.age != 99 && p.age != 100) continue;
        for (const S3::Kagome* flame : flames) {
            EXPECT_NEAR(fromCentre(*flame), p.age == 99 ? 162.8f : 177.244f, 0.01) << p.age;
        }
        if (p.age != 100) continue;
        // The aimed shots of age 100 leave from the circle.
        std::vector<Added> aimed;
        for (const Added& a : runner.AddedOf(kAngleShot))
            if (a.step == runner.Steps()) aimed.push_back(a);
        ASSERT_EQ(aimed.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(aimed[i].x, flames[i]->x) << i;
            EXPECT_EQ(aimed[i].y, flames[i]->y) << i;
        }
    }
    EXPECT_FALSE(first.circling);
    EXPECT_TRUE(first.offFieldRemoval);
    EXPECT_NEAR(first.vx, -2.4240f, 1e-3);
    EXPECT_NEAR(first.vy, 4.3731f, 1e-3);
    EXPECT_EQ(spawnedIn(runner, kItem), 6 * 16) << "dropped alive";
}

// The two needles and the dark ball leave the enemy list once above the field; homing shots then
// find nothing to follow. A run closed while the flames circle frees everything.
TEST(Stage3Test, RisersLeaveTheListAboveTheFieldAndHomingFindsNothing) {
    SceneRunner runner("Stage3", RunOptions{.difficulty = 2});
    Qor::GamePanel& game = runner.Game();
    Qor::Angle up(-90.0f);
    Qor::HomingPShot homing(up, {}, {}, 74, -100);
    const struct {
        int32_t lastStep;
        size_t needles, balls;
    } risers[] = {{590 + 586, 2, 0}, {590 + 587, 0, 0}, {1840 + 597, 0, 1}, {1840 + 598, 0, 0}};
    for (const auto& r : risers) {
        ASSERT_TRUE(runner.RunTo(r.lastStep));
        EXPECT_EQ(listed<S3::Spiralenem>(game).size(), r.needles) << r.lastStep;
        EXPECT_EQ(listed<S3::LastDark>(game).size(), r.balls) << r.lastStep;
        homing.FindTarget(false);
        const Qor::Enemy* found = homing.target ? homing.target->owner : nullptr;
        const bool riser =
            dynamic_cast<const S3::Spiralenem*>(found) || dynamic_cast<const S3::LastDark*>(found);
        EXPECT_EQ(riser, r.needles + r.balls > 0) << r.lastStep;
        homing.target.Reset();
    }
    EXPECT_TRUE(game.enemies.empty());
    homing.FindTarget(true);
    EXPECT_FALSE(homing.target);

    ASSERT_TRUE(runner.RunTo(2801));
    const std::vector<S3::Kagome*> flames = listed<S3::Kagome>(game);
    ASSERT_EQ(flames.size(), 6u);
    for (const S3::Kagome* flame : flames)
        EXPECT_TRUE(flame->circling);
    runner.Close();
}

// The two sections of the tube as recorded: 66 vertices each, drawn as strips of 64 triangles.
void expectTube(const std::vector<GraphicsTesting::RecordingImage::Call>& calls, float scroll,
                float shift, D3DCOLOR farColour) {
    ASSERT_EQ(calls.size(), 2u);
    // u by the cosine over each half ring, the second half 2 lower, the closing pair at -3.
    const struct {
        int i;
        float u;
    } us[] = {{0, 1.0f},   {8, 0.0f},        {15, -0.980785f}, {16, -1.0f},
              {24, -2.0f}, {31, -2.980785f}, {32, -3.0f}};
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section == 0 ? "near section" : "far section");
        const auto& call = calls[size_t(section)];
        EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(call.count, 64u);
        ASSERT_EQ(call.vertices.size(), 66u);
        const float nearZ = 600.0f * float(section) - shift;
        const float nearV = scroll + 2.0f * float(section);
        for (int i = 0; i <= 32; ++i) {
            const Vesk::Game::Vertex2D& a = call.vertices[size_t(2 * i)];
            const Vesk::Game::Vertex2D& b = call.vertices[size_t(2 * i + 1)];
            const double theta = double(i % 32) * M_PI / 16.0;
            EXPECT_NEAR(a.x, 128.0 * std::cos(theta), 1e-3) << i;
            EXPECT_NEAR(a.y, 128.0 * std::sin(theta), 1e-3) << i;
            EXPECT_EQ(b.x, a.x) << i;
            EXPECT_EQ(b.y, a.y) << i;
            EXPECT_EQ(a.z, nearZ) << i;
            EXPECT_EQ(b.z, nearZ + 600.0f) << i;
            EXPECT_EQ(a.v, nearV) << i;
            EXPECT_EQ(b.v, nearV + 2.0f) << i;
            EXPECT_EQ(a.u, b.u) << i;
            EXPECT_EQ(a.diffuse, 0xFFFFFFFFu) << i;
            EXPECT_EQ(b.diffuse, section == 0 ? 0xFFFFFFFFu : farColour) << i;
        }
        for (const auto& u : us)
            EXPECT_NEAR(call.vertices[size_t(2 * u.i)].u, u.u, 1e-5) << u.i;
    }
}

// The tunnel by the play screen's steps: scroll 6/256 a step wrapping at 2048, the camera down
// the tube's axis, wrapped addressing; the tube alone with a held scroll, a shift toward the
// viewer and a transparent far ring.
TEST(Stage3Test, TunnelScrollsWithTheStepsAndDrawsTwoSections) {
    SceneRunner runner("Stage3");
    auto* stage = dynamic_cast<Qor::Stage3*>(runner.Game().scene);
    ASSERT_TRUE(stage);
    const struct {
        int32_t frame;
        float scroll;
    } cases[] = {{0, 0.0f}, {341, 7.9921875f}, {342, 0.015625f}};
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        auto image = Vesk::MakePtr<GraphicsTesting::RecordingImage>(256, 256);
        stage->backdrop = image;
        runner.Game().frame = c.frame;
        std::unique_ptr<Vesk::Game::Graphics3D> g3(graphics->CreateGraphics3D());
        stage->DrawBackground(g3.get());
        expectTube(image->calls, c.scroll, 0.0f, Qor::kTunnelFarBlack);
        EXPECT_EQ(g3->GetAccepter()->textureAddress, DWORD(D3DTADDRESS_WRAP));
        ASSERT_FALSE(image->calls.empty());
        const GraphicsTesting::Camera& camera = image->calls[0].camera;
        EXPECT_EQ(camera.eye[2], -20.0f);
        EXPECT_EQ(camera.target[2], 0.0f);
        EXPECT_EQ(camera.fieldOfView, Qor::kPi / 4.0f);
        EXPECT_EQ(camera.nearZ, 1.0f);
        EXPECT_EQ(camera.farZ, 1200.0f);
    }
    {
        SCOPED_TRACE("held, shifted, transparent far ring");
        auto image = Vesk::MakePtr<GraphicsTesting::RecordingImage>(256, 256);
        std::unique_ptr<Vesk::Game::Graphics3D> g3(graphics->CreateGraphics3D());
        Qor::DrawStage3Tunnel(g3.get(), image, 5.25f, 1192.0f, 0x00FFFFFFu);
        expectTube(image->calls, 5.25f, 1192.0f, 0x00FFFFFFu);
    }
    stage->backdrop.Reset();
    GraphicsTesting::DrawRecorder recorder;
    std::unique_ptr<Vesk::Game::Graphics3D> g3(graphics->CreateGraphics3D());
    stage->DrawBackground(g3.get());
    g3.reset();
    EXPECT_TRUE(recorder.entries.empty()) << "no image, no tunnel";
}

} // namespace
