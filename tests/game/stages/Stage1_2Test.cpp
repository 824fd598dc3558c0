// Stage 1's second half on the scene runner: its timeline and hand-over, the half ring of bursting
// shots, and its enemies one at a time on a quiet field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/core/CollectMemory.h"
#include "framework/core/TlsfStaticAllocator.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_1.h"
#include "game/engine/Item.h"
#include "game/engine/Laser.h"
#include "game/engine/Player.h"
#include "game/stages/Stage1_2.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/engine/ScriptScene.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using SceneTesting::Added;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;
using namespace Qor::Stage1_2Classes;

// Full class names as the runner notes them, for looking up what was added and for the expected
// timeline.
constexpr char kSlowAndFast[] = "Qor::Stage1_2Classes::SlowAndFast";
constexpr char kLinedEnemy[] = "Qor::Stage1_2Classes::LinedEnemy";
constexpr char kFire1[] = "Qor::Stage1_2Classes::Fire1";
constexpr char kStraight[] = "Qor::Stage1_2Classes::Straight";
constexpr char kExplodeShot[] = "Qor::Stage1_2Classes::ExplodeShot";

// A run of the second half whose script is replaced after its first step by one that only
// waits: a field to put one object on.
std::unique_ptr<SceneRunner> quietField(int32_t difficulty, bool untouchable = true) {
    // Pass false for untouchable when the test needs the ship to be hit.
    auto runner = std::make_unique<SceneRunner>(
        "Stage1_2", RunOptions{.difficulty = difficulty, .untouchable = untouchable});
    // Uses up step 1. An object added now has age 1 in step 2, so its age is one behind the
    // runner's step: a shot at age 80 is heard in step 81.
    runner->Step();
    // The wait is far longer than any test here runs, so the script adds nothing and takes no
    // random numbers.
    PlayTesting::UseScene(runner->Game(), new ScriptScene([](ScriptScene& s) { s.Wait(100000); }));
    return runner;
}

// The listed shots of class T in list order. Shots of classes derived from T count too, because
// the test is a dynamic_cast.
template <class T> std::vector<T*> shotsOf(Qor::GamePanel& game) {
    std::vector<T*> found;
    for (Qor::Shot* shot : game.enemyShots)
        if (auto* t = dynamic_cast<T*>(shot)) found.push_back(t);
    return found;
}

// One step; the enemy shots it added that are still listed, in list order.
std::vector<Qor::SimpleShot*> stepNewShots(SceneRunner& runner) {
    Qor::GamePanel& game = runner.Game();
    // The shots are told apart by address. One that is added and removed within the same step does
    // not show up here; the runner's log is the place to look for those.
    const std::set<Qor::Shot*> before(game.enemyShots.begin(), game.enemyShots.end());
    runner.Step();
    std::vector<Qor::SimpleShot*> found;
    for (Qor::SimpleShot* shot : shotsOf<Qor::SimpleShot>(game))
        if (!before.count(shot)) found.push_back(shot);
    return found;
}

// Counts what lies in the field now, not what was added over the run.
int32_t itemsOfKind(Qor::GamePanel& game, int32_t kind) {
    return int32_t(std::count_if(game.items.begin(), game.items.end(),
                                 [&](const Qor::Item* item) { return item->kind == kind; }));
}

// The heading from (x, y) to the player.
Qor::Angle toPlayer(Qor::GamePanel& game, float x, float y) {
    // The first two arguments are a vector here and not an angle.
    return Qor::Angle(game.player->x - x, game.player->y - y, false);
}

// A shot fired in this step has moved once from where it was fired.
void expectAimed(Qor::GamePanel& game, Qor::SimpleShot& shot, const char* what) {
    // Taking the velocity off once gives back the point of firing, from which the aim was worked
    // out.
    Qor::Angle want = toPlayer(game, shot.x - shot.vx, shot.y - shot.vy);
    // A copy, so that asking for the cosine and sine leaves the shot's own heading as it was.
    // Comparing those two also lets headings match that differ by a full turn.
    Qor::Angle got = shot.heading;
    EXPECT_NEAR(got.GetCos(), want.GetCos(), 1e-5f) << what;
    EXPECT_NEAR(got.GetSin(), want.GetSin(), 1e-5f) << what;
}

// Plain angle shots handed over after the given step: what bursts fire.
size_t firedAfter(const SceneRunner& runner, int32_t step) {
    // Read from the log and not from the field, so shots that were cleared or have left still
    // count. The name must match exactly, which leaves ExplodeShot out.
    const std::vector<Added> shots = runner.AddedOf("Qor::AngleShot");
    return size_t(
        std::count_if(shots.begin(), shots.end(), [&](const Added& a) { return a.step > step; }));
}

// The state of a generator after the seed and a number of draws. Holding it against the game's
// generator tells how many numbers were taken, as one draw takes one output.
std::mt19937 seededAt(uint32_t seed, int draws) {
    std::mt19937 rng(seed);
    for (int i = 0; i < draws; ++i)
        rng();
    return rng;
}

// The timeline's first flame, but leaving to the right.
constexpr Fire1Path kFirstFlame = {
    .x = 104, .vx = 1.2f, .vy = 6.9f, .exitRight = true, .secondVx = -1.2f, .secondVy = 0};

// One expected enemy. The type points to one of the constants above, and it is compared by its
// text.
struct Spawn {
    int32_t step;
    const char* type;
    float x, y, vx, vy;
    int32_t hp;
};

// LinedEnemy enters at y = 11 with 100 hit points whichever side it starts on.
Spawn linedEye(int32_t step, float x) {
    return {step, kLinedEnemy, x, 11, 0, 2.2f, 100};
}

// Straight enters above the field and comes down at 3.7 a step.
Spawn spinner(int32_t step, float x) {
    return {step, kStraight, x, -10, 0, 3.7f, 20};
}

// A flame's step with its whole path, because its second leg does not appear in what the runner
// notes.
struct FlameSpawn {
    int32_t step;
    Fire1Path path;
};

// Shared by the expected timeline and by the check of each flame's second leg. None of these steps
// moves with the difficulty.
const FlameSpawn kFlames[] = {
    {121, {.x = 104, .vx = 1.2f, .vy = 6.9f, .exitRight = false, .secondVx = -1.2f, .secondVy = 0}},
    {151, {.x = 184, .vx = 0, .vy = 3.6f, .exitRight = false, .secondVx = -1, .secondVy = -1}},
    {161, {.x = 270, .vx = 0, .vy = 5.5f, .exitRight = true, .secondVx = 1.8f, .secondVy = -0.2f}},
    {201,
     {.x = 89, .vx = -1.5f, .vy = 7.5f, .exitRight = false, .secondVx = -1.2f, .secondVy = -1.2f}},
    {221, {.x = 320, .vx = 4.4f, .vy = 5.1f, .exitRight = true, .secondVx = -1.6f, .secondVy = 0}},
    {281, {.x = 200, .vx = 5, .vy = 3.3f, .exitRight = true, .secondVx = 1.2f, .secondVy = -1}},
    {291, {.x = 466, .vx = 0, .vy = 3.9f, .exitRight = false, .secondVx = -1.8f, .secondVy = 0.5f}},
    {301, {.x = 104, .vx = 1.2f, .vy = 4.8f, .exitRight = false, .secondVx = -1.2f, .secondVy = 0}},
    {331, {.x = 184, .vx = 0, .vy = 9.6f, .exitRight = false, .secondVx = -1, .secondVy = -1}},
    {341,
     {.x = 270, .vx = 1.5f, .vy = 6.5f, .exitRight = true, .secondVx = 1.8f, .secondVy = -0.2f}},
};

// The timeline's enemies on NORMAL and HARD: everything after the flames comes 100 steps later on
// HARD.
std::vector<Spawn> timeline(int32_t d) {
    // HARD alone moves, by 100 steps; NORMAL keeps the plain numbers.
    const int32_t late = d == 2 ? 100 : 0;
    // Both come in one step, mirrored about x = 270. Their hit points are 200 on NORMAL and 230 on
    // HARD.
    std::vector<Spawn> s = {
        {61, kSlowAndFast, 54, 11, 0, 2.0f, 30 * d + 170},
        {61, kSlowAndFast, 486, 11, 0, 2.0f, 30 * d + 170},
    };
    for (const FlameSpawn& f : kFlames)
        s.push_back({f.step, kFire1, f.path.x, -10, f.path.vx, f.path.vy, 25});
    // Two lined enemies on the left, 40 steps apart, come before the first sweep.
    s.push_back(linedEye(641 + late, 44));
    s.push_back(linedEye(681 + late, 44));
    const struct {
        int32_t first;
        float linedX;
        float spinnerX;
    } sweeps[] = {{721, 44, 496}, {981, 44, 44}};
    for (int32_t wave = 0; wave < 2; ++wave) {
        for (int32_t k = 0; k < 9; ++k) {
            // Nine steps 20 apart: the first sweep runs from 721 to 881 on NORMAL and the second
            // from 981 to 1141.
            const int32_t step = sweeps[wave].first + late + 20 * k;
            // The first three steps of a sweep add two enemies, the lined one before the spinner.
            // The order counts because the lists are compared entry by entry.
            if (k < 3) s.push_back(linedEye(step, sweeps[wave].linedX));
            s.push_back(spinner(step, sweeps[wave].spinnerX));
        }
        // Two more on the right fill the gap between the sweeps, at 901 and 941 on NORMAL.
        if (wave == 0) {
            s.push_back(linedEye(901 + late, 496));
            s.push_back(linedEye(941 + late, 496));
        }
    }
    return s;
}

// The whole scene: its enemies, the half ring's steps, the hand-over to the boss, and the stage
// music left playing.
TEST(Stage1_2Test, TheTimelineRunsToTheBossWithTheStageMusicPlayingOn) {
    for (int32_t d : {1, 2}) {
        SCOPED_TRACE(d);
        // The run starts with the second half, so the test itself starts the music that the first
        // half would have left playing.
        Qor::PlayMusic(L"sound/始(1面道中).ogg");
        SceneRunner runner("Stage1_2", RunOptions{.difficulty = d});
        const int32_t late = d == 2 ? 100 : 0;
        for (const FlameSpawn& f : kFlames) {
            SCOPED_TRACE(f.step);
            // Stops in the flame's own step, when it is the last enemy in the list.
            ASSERT_TRUE(runner.RunTo(f.step));
            const auto* flame = dynamic_cast<const Fire1*>(runner.Game().enemies.back());
            ASSERT_NE(flame, nullptr);
            // Age 1 shows that the flame was added and updated in this same step.
            EXPECT_EQ(flame->frame, 1);
            EXPECT_EQ(flame->exitRight, f.path.exitRight);
            EXPECT_EQ(flame->secondVx, f.path.secondVx);
            EXPECT_EQ(flame->secondVy, f.path.secondVy);
        }
        // The scene is still going after 2211 on NORMAL and 2311 on HARD; the step after that
        // finishes it and puts the boss in its place.
        ASSERT_TRUE(runner.RunTo(2211 + late));
        EXPECT_FALSE(runner.Game().scene->finished);
        ASSERT_TRUE(runner.Step());
        EXPECT_NE(dynamic_cast<Qor::Boss1_1*>(runner.Game().scene), nullptr) << "after the finish";
        EXPECT_TRUE(runner.Step()) << "the boss's first step";

        const std::vector<Spawn> want = timeline(d);
        const std::vector<Added> got = runner.AddedTo("enemy");
        // The loop below indexes both lists, so the sizes must agree first.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].step, want[i].step);
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].x, want[i].x);
            EXPECT_EQ(got[i].y, want[i].y);
            EXPECT_EQ(got[i].vx, want[i].vx);
            EXPECT_EQ(got[i].vy, want[i].vy);
            EXPECT_EQ(got[i].hp, want[i].hp);
        }
        const std::vector<Added> ring = runner.AddedOf(kExplodeShot);
        // 71 radii of seven shots, one radius in each step from 1641 to 1711 on NORMAL.
        ASSERT_EQ(ring.size(), 497u);
        EXPECT_EQ(ring.front().step, 1641 + late);
        EXPECT_EQ(ring.back().step, 1711 + late);
        // The sound is heard once a step, not once a shot.
        EXPECT_EQ(runner.StepsHeard("sound/shot11.wav").size(), 71u);

        // Playing the music again would leave a name ending in .ogg in the log, so the check that
        // it still plays below cannot be met by a restart.
        for (const SceneTesting::Heard& h : runner.heard)
            EXPECT_EQ(h.name.find(".ogg"), std::string::npos) << h.name << " in " << h.step;
        EXPECT_EQ(Vesk::Game::SoundManager::GetInstance()->bgm.GetState(),
                  Vesk::Game::SoundPlayer::State::Playing);
    }
}

// Seven kinds on a radius opposite phi from (270, 319), one radius a step from the left over the
// top to the right; the burst ages drawn in that order.
TEST(Stage1_2Test, TheHalfRingLaysItsShotsInOrderWithTheirBurstAges) {
    SceneRunner runner("Stage1_2", RunOptions{.difficulty = 1});
    ASSERT_TRUE(runner.RunTo(1640));
    // Copied one step before the first radius, so the draws of the ring are the next ones it gives
    // out.
    std::mt19937 reference = runner.Game().rng;
    ASSERT_TRUE(runner.RunTo(1711));
    const std::vector<ExplodeShot*> shots = shotsOf<ExplodeShot>(runner.Game());
    // All 497 are still there in the ring's last step: the first ones are 71 steps old by then,
    // and the lowest burst age is 100.
    ASSERT_EQ(shots.size(), 497u);
    for (size_t i = 0; i < shots.size(); ++i) {
        const float u = PlayTesting::Uniform(reference);
        // One draw per shot gives an age from 100 to 250; a draw of 0.5 gives 175. The exact
        // comparison also shows that nothing else draws while the ring is laid.
        EXPECT_EQ(shots[i]->burstAge, 100.0f + 150.0f * u) << i;
        EXPECT_EQ(shots[i]->vx, 0.0f);
        EXPECT_EQ(shots[i]->vy, 0.0f);
    }
    // Indexed by the place on the radius, the same for each radius.
    const int32_t kinds[] = {32, 38, 35, 33, 37, 43, 42};
    // The innermost shot of radius k and the step to the next one outward.
    const struct {
        int32_t k;
        float x0, dx, y0, dy;
    } radii[] = {
        {.k = 0, .x0 = -18, .dx = 16, .y0 = 319, .dy = 0},
        // phi = 2.5714286 degrees, not 2
        {.k = 1, .x0 = -17.710003f, .dx = 15.983889f, .y0 = 306.07893f, .dy = 0.71783729f},
        {.k = 35, .x0 = 270, .dx = 0, .y0 = 31, .dy = 16},
        {.k = 70, .x0 = 558, .dx = -16, .y0 = 319, .dy = 0},
    };
    for (const auto& r : radii) {
        for (int32_t j = 0; j < 7; ++j) {
            SCOPED_TRACE(testing::Message() << "k " << r.k << " j " << j);
            // Seven shots are added per radius, so shot j of radius k is at 7 * k + j; the first
            // shot of radius 35 is number 245.
            const ExplodeShot& shot = *shots[size_t(7 * r.k + j)];
            EXPECT_EQ(shot.bulletKind, kinds[j]);
            // On radius 0 the seven shots stand at x = -18, -2, 14 and so on to 78, that is 288
            // down to 192 away from the centre at 270.
            EXPECT_NEAR(shot.x, r.x0 + r.dx * float(j), 1e-3f);
            EXPECT_NEAR(shot.y, r.y0 + r.dy * float(j), 1e-3f);
            // At an angle of zero the cosine is 1 and the sine 0, so no rounding enters and the
            // places must be exact.
            if (r.k == 0) {
                EXPECT_EQ(shot.x, r.x0 + r.dx * float(j)) << "exact at phi 0";
                EXPECT_EQ(shot.y, 319.0f);
            }
        }
    }
}

// The burst: one draw, and when it passes the difficulty's bar a second that picks the kind of
// one shot straight down.
TEST(Stage1_2Test, ABurstFiresByItsDrawsAndTheDifficulty) {
    const struct {
        // The seed fixes the draws of the burst, so each row leads to a known outcome on its
        // difficulty.
        int32_t d;
        uint32_t seed;
        // 0: nothing fired.
        int32_t kind;
    } cases[] = {
        {0, 18, 146}, {1, 2, 146},  {2, 16, 158}, {0, 199, 150}, {1, 23, 154},
        {2, 42, 166}, {0, 30, 162}, {0, 1, 0},    {1, 5, 0},     {2, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " seed " << c.seed);
        std::unique_ptr<SceneRunner> field = quietField(c.d);
        Qor::GamePanel& game = field->Game();
        // A burst age of 1 makes the shot burst in the very next step.
        game.AddEnemyShot(new ExplodeShot(32, 200, 300, 1.0f));
        // Seeded last, right before the step, so that the burst takes the first numbers.
        game.rng.seed(c.seed);
        const std::vector<Qor::SimpleShot*> fired = stepNewShots(*field);
        // The shot is removed whether or not it fires.
        EXPECT_TRUE(shotsOf<ExplodeShot>(game).empty()) << "gone either way";
        // One number when the bar is not passed, two when it is: the kind is drawn only for a shot
        // that is really fired.
        EXPECT_TRUE(game.rng == seededAt(c.seed, c.kind ? 2 : 1));
        ASSERT_EQ(fired.size(), c.kind ? 1u : 0u);
        if (!c.kind) continue;
        const Qor::SimpleShot& shot = *fired[0];
        EXPECT_EQ(shot.bulletKind, c.kind);
        EXPECT_TRUE(shot.heading.hasRadians && !shot.heading.hasCosSin) << "radians only";
        // The new shot has already moved once in the step that fired it.
        EXPECT_EQ(shot.x, 200.0f + shot.vx);
        // Pi / 2 rounded to single precision lies slightly above the true value, so the cosine
        // comes out just below zero. A heading built another way could give exactly zero, and a
        // replay would drift apart.
        EXPECT_LT(shot.vx, 0.0f) << "the cosine of pi/2 in single precision";
        EXPECT_NEAR(shot.vx, 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(shot.vy, 3.5f);
        // One move of 3.5 down from y = 300.
        EXPECT_FLOAT_EQ(shot.y, 303.5f);
    }
}

// In the one step whose age first reaches the burst age, then never again.
TEST(Stage1_2Test, AShotBurstsOnceInTheStepItsAgeReachesTheBurstAge) {
    const struct {
        float burstAge;
        int32_t age;
    } cases[] = {{100.0f, 100}, {100.5f, 101}, {1.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.burstAge);
        std::unique_ptr<SceneRunner> field = quietField(2);
        Qor::GamePanel& game = field->Game();
        game.AddEnemyShot(new ExplodeShot(35, 200, 300, c.burstAge));
        // Leaves the shot one step short of its burst; with an age of 1 the loop does not run at
        // all.
        for (int32_t age = 1; age < c.age; ++age)
            field->Step();
        ASSERT_EQ(shotsOf<ExplodeShot>(game).size(), 1u);
        EXPECT_EQ(shotsOf<ExplodeShot>(game)[0]->frame, c.age - 1);
        const uint64_t before = game.uniformDraws;
        field->Step();
        EXPECT_TRUE(shotsOf<ExplodeShot>(game).empty());
        // At least one draw and perhaps two, because the generator is not seeded here and the shot
        // may or may not fire.
        EXPECT_GE(game.uniformDraws, before + 1);
        const uint64_t after = game.uniformDraws;
        field->Step();
        // The step after it takes no number, so neither the gone shot nor one it may have fired
        // draws again.
        EXPECT_EQ(game.uniformDraws, after) << "once";
    }
}

// The draw times seven, cut to a whole number, picks one of seven places. The border of 2 / 7 lies
// between the two close values: 0.2857142 gives place 1, and 0.2857143 gives place 2. A draw of
// 1.0 would give place 7, past the end, so it is held at 6 and yields 162 as well.
TEST(Stage1_2Test, TheFiredKindsIndexStopsAtSix) {
    const struct {
        float u;
        int32_t kind;
    } cases[] = {
        {0.0f, 146}, {0.2857142f, 146}, {0.2857143f, 158},  {0.5f, 150},
        {0.6f, 154}, {0.8f, 166},       {0.99999994f, 162}, {1.0f, 162},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExplodeShot::FiredKind(c.u), c.kind) << c.u;
}

// The ship's death clears the field's shots from its own update, before the shots move: a shot
// cleared in the step it reaches its burst age neither draws nor fires.
TEST(Stage1_2Test, AShotClearedByTheShipsDeathNeverBursts) {
    const struct {
        const char* name;
        // Counted in updates from when the shot is added, the same count as the loop's steps.
        float burstAge;
        bool bursts;
    } cases[] = {
        {"a burst the step before the clear", 9.0f, true},
        {"a burst in the clear's step", 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ship must be able to die here, so it is not made untouchable.
        std::unique_ptr<SceneRunner> field = quietField(2, false);
        Qor::GamePanel& game = field->Game();
        Qor::Player& ship = *game.player;
        Qor::Angle still;
        // A shot without speed placed on the ship itself, so that it hits without depending on any
        // aim.
        game.AddEnemyShot(new Qor::AngleShot(still, 0.0f, 32, ship.x, ship.y));
        game.AddEnemyShot(new ExplodeShot(32, 100, 100, c.burstAge));
        game.rng.seed(42); // a burst that fires on HARD
        // Copied after the seeding, to show later whether any number was taken.
        std::mt19937 reference = game.rng;
        for (int32_t step = 1; step <= 10; ++step)
            field->Step();
        // Pins the timing on which both cases rest: the tenth step is the first in which the shots
        // are cleared.
        ASSERT_EQ(ship.deathTimer, 51) << "the first step of the clear";
        // Gone in both cases, by its burst in step 9 or by the clear in step 10.
        EXPECT_TRUE(shotsOf<ExplodeShot>(game).empty());
        // An untouched generator shows that the cleared shot did not even make its first draw.
        EXPECT_EQ(game.rng == reference, !c.bursts);
        // The shot laid on the ship is an AngleShot as well, so the count starts after step 2. A
        // shot fired by the burst counts even though the clear has removed it by now.
        EXPECT_EQ(firedAfter(*field, 2), c.bursts ? 1u : 0u);
    }
}

// Both turn the shot into an item after it moved; it is gone long before its burst age.
TEST(Stage1_2Test, BombsAndBarrierBreaksCancelAShotWithoutABurst) {
    const struct {
        const char* name;
        void (*cancel)(Qor::Player&);
    } cases[] = {
        {"a bomb", [](Qor::Player& ship) { ship.Bomb(); }},
        {"a barrier break",
         [](Qor::Player& ship) {
             // With the barrier on, a hit breaks the barrier.
             ship.barrierOn = true;
             ship.Hit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneRunner> field = quietField(2, false);
        Qor::GamePanel& game = field->Game();
        Qor::Player& ship = *game.player;
        // Eighty above the ship, with a burst age that leaves the cancelling time to reach it.
        game.AddEnemyShot(new ExplodeShot(32, ship.x, ship.y - 80.0f, 30.0f));
        c.cancel(ship);
        int32_t gone = 0;
        // Starts at 2 because the field has used up step 1, so the variable is the runner's own
        // step number.
        for (int32_t step = 2; step <= 40 && !gone; ++step) {
            field->Step();
            if (shotsOf<ExplodeShot>(game).empty()) gone = step;
        }
        ASSERT_GT(gone, 0);
        // The shot's age is one less than the step, so it was cancelled at age 28 at the latest.
        EXPECT_LT(gone, 30) << "before its burst age";
        EXPECT_FALSE(field->AddedOf("Qor::Item").empty());
        // Goes on past step 31, in which the shot would have reached age 30, before stating that
        // nothing was fired.
        field->RunTo(40);
        EXPECT_EQ(firedAfter(*field, 0), 0u);
    }
}

// Per difficulty and side: the ring at age 30, the sweep from age 35 with its turn upward at
// the side, the aimed shots every 40 steps from NORMAL on; leaving, it leaves nothing.
TEST(Stage1_2Test, ALinedEnemyRingsSweepsAndTurnsUpAtTheSide) {
    const struct {
        int32_t d;
        // 44 starts on the left and 496 on the right, so both directions of the sweep are covered.
        float x;
    } cases[] = {{0, 44}, {1, 496}, {2, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << " x " << c.x);
        std::unique_ptr<SceneRunner> field = quietField(c.d);
        Qor::GamePanel& game = field->Game();
        auto* enemy = new LinedEnemy(c.x, 11);
        game.AddEnemy(enemy);
        // Zero means that it has not turned yet.
        int32_t turnedAt = 0;
        // Follows the enemy through its whole life, one step a pass, until it has left the list.
        for (int32_t age = 1; !game.enemies.empty(); ++age) {
            ASSERT_LT(age, 600) << "it leaves";
            // A fresh copy before each step, so that the ring's draw can be repeated at age 30.
            std::mt19937 reference = game.rng;
            const std::vector<Qor::SimpleShot*> fired = stepNewShots(*field);
            // Once it has left, the enemy is deleted and the pointer must not be read.
            if (game.enemies.empty()) break;
            ASSERT_EQ(enemy->frame, age);
            // It enters and begins its sweep without being removable for the field's edge, and can
            // leave only from age 100 on.
            EXPECT_EQ(enemy->offFieldRemoval, age >= 100) << age;
            std::vector<int32_t> kinds;
            for (Qor::SimpleShot* shot : fired)
                kinds.push_back(shot->bulletKind);
            if (age == 30) {
                // 20, 24 or 28 shots by difficulty.
                const int32_t n = 20 + 4 * c.d;
                ASSERT_EQ(fired.size(), size_t(n));
                // One draw for the whole ring turns it by up to 90 degrees.
                const float base = 90.0f * PlayTesting::Uniform(reference);
                for (int32_t i = 1; i <= n; ++i) {
                    // The kinds start at 33, reach 47 at i = 15, fall to 32 at i = 16 and begin
                    // again at 33.
                    EXPECT_EQ(kinds[size_t(i - 1)], 32 + i % 16) << i;
                    // Written as 360 times the rounded share and not as 360 / n, because the two
                    // can differ in the last bit and the radians are compared exactly. On EASY the
                    // shots stand 18 degrees apart.
                    const Qor::Angle want(float(i) * (360.0f * (1.0f / float(n))) + base);
                    EXPECT_EQ(fired[size_t(i - 1)]->heading.radians, want.radians) << i;
                }
                continue;
            }
            // Every 40 steps NORMAL fires kind 72, and HARD adds kind 73 after it. On all other
            // ages the list stays empty, so the comparison also shows that nothing else is fired.
            std::vector<int32_t> aimed;
            if (age % 40 == 0 && c.d >= 1) aimed.push_back(72);
            if (age % 40 == 0 && c.d == 2) aimed.push_back(73);
            EXPECT_EQ(kinds, aimed) << age;
            for (Qor::SimpleShot* shot : fired)
                expectAimed(game, *shot, "aimed");
            // The first step with an upward velocity is the turn.
            if (!turnedAt && enemy->vy < 0.0f) {
                turnedAt = age;
                EXPECT_EQ(enemy->vx, 0.0f);
                EXPECT_EQ(enemy->vy, -2.2f);
                if (c.x < 270) {
                    // It moves 2.2 a step and turns once it has reached the border, so it can be
                    // past it by less than one step: a start at 44 ends between 466 and 468.2.
                    EXPECT_GE(enemy->x, 466.0f);
                    EXPECT_LT(enemy->x, 466.0f + 2.2f);
                } else {
                    EXPECT_LE(enemy->x, 74.0f);
                    EXPECT_GT(enemy->x, 74.0f - 2.2f);
                }
            }
        }
        // The sweep starts at age 35, so the turn has to come later.
        EXPECT_GT(turnedAt, 35);
        EXPECT_TRUE(field->AddedTo("item").empty());
        EXPECT_TRUE(field->AddedOf("Qor::EnemyVanishEffect").empty());
    }
}

// Shot down: the explosion, the drops (and the winged eye's revenge ring, on EASY too); leaving
// the field: none of it.
TEST(Stage1_2Test, EnemiesShotDownDropItemsAndEnemiesLeavingDropNothing) {
    const struct {
        // Makes a fresh enemy for each of the two fields a case uses.
        const char* type;
        Qor::Enemy* (*make)();
        int32_t items;
        // Number of shots of kind 22 fired when it is shot down.
        int32_t revenge;
        // Plain shots fired on EASY in a whole life.
        size_t fired;
    } cases[] = {
        {.type = kSlowAndFast,
         .make = []() -> Qor::Enemy* { return new SlowAndFast(270, 11); },
         .items = 16,
         .revenge = 0,
         .fired = 0},
        {.type = kLinedEnemy,
         .make = []() -> Qor::Enemy* { return new LinedEnemy(44, 11); },
         .items = 10,
         .revenge = 16,
         .fired = 20},
        {.type = kFire1,
         .make = []() -> Qor::Enemy* { return new Fire1(kFirstFlame); },
         .items = 6,
         .revenge = 0,
         .fired = 0},
        {.type = kStraight,
         .make = []() -> Qor::Enemy* { return new Straight(270, -10); },
         .items = 6,
         .revenge = 0,
         .fired = 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        {
            std::unique_ptr<SceneRunner> field = quietField(0);
            Qor::GamePanel& game = field->Game();
            Qor::Enemy* enemy = c.make();
            game.AddEnemy(enemy);
            field->Step();
            // Copied before the damage, as the revenge ring takes its numbers inside that call.
            std::mt19937 reference = game.rng;
            // Takes all of its hit points at once. The drops and the explosion follow straight
            // away, so they are checked without another step.
            enemy->Damage(enemy->hp);
            EXPECT_EQ(itemsOfKind(game, 0), c.items);
            EXPECT_EQ(field->AddedOf("Qor::EnemyVanishEffect").size(), 1u);
            std::vector<Qor::AngleShot*> revenge;
            for (Qor::AngleShot* shot : shotsOf<Qor::AngleShot>(game))
                if (shot->bulletKind == 22) revenge.push_back(shot);
            ASSERT_EQ(revenge.size(), size_t(c.revenge));
            for (int32_t k = 0; k < c.revenge; ++k) {
                const float u = PlayTesting::Uniform(reference);
                // Steps of 45 degrees go twice round the circle over the sixteen shots, and each
                // has its own draw of up to 90 on top. Shot 8 therefore starts again at a full
                // turn.
                const Qor::Angle want(45.0f * float(k) + 90.0f * u);
                EXPECT_EQ(revenge[size_t(k)]->heading.radians, want.radians) << k;
                EXPECT_EQ(revenge[size_t(k)]->speed, 2.7f);
            }
        }
        // A new field for the second half of the case, so that nothing from the shot-down enemy is
        // left in the log.
        std::unique_ptr<SceneRunner> field = quietField(0);
        Qor::GamePanel& game = field->Game();
        game.AddEnemy(c.make());
        // Left alone, the enemy flies out by itself; the bound keeps one that never leaves from
        // hanging the test.
        for (int32_t step = 2; step < 800 && !game.enemies.empty(); ++step)
            field->Step();
        EXPECT_TRUE(game.enemies.empty()) << "left the field";
        EXPECT_TRUE(field->AddedTo("item").empty());
        EXPECT_TRUE(field->AddedOf("Qor::EnemyVanishEffect").empty());
        // Counted from the log over the whole life, so shots that have long left the field are
        // included.
        EXPECT_EQ(field->AddedOf("Qor::AngleShot").size(), c.fired);
    }
}

// Nine aimed lasers from where it stopped; off-field removal and the climb only from age 491.
TEST(Stage1_2Test, ADarkBallFiresNineAimedLasersAndClimbsAwayAfterAge490) {
    std::unique_ptr<SceneRunner> field = quietField(1);
    Qor::GamePanel& game = field->Game();
    auto* enemy = new SlowAndFast(54, 11);
    game.AddEnemy(enemy);
    std::vector<int32_t> laserAges;
    // The last pass is the step in which it sets off upward.
    for (int32_t age = 1; age <= 491; ++age) {
        const std::vector<Qor::Shot*> before(game.enemyShots.begin(), game.enemyShots.end());
        field->Step();
        for (Qor::AngleLaser* laser : shotsOf<Qor::AngleLaser>(game)) {
            // A laser stays listed for many steps, so just those missing from the list before the
            // step are new.
            if (std::find(before.begin(), before.end(), laser) != before.end()) continue;
            laserAges.push_back(age);
            EXPECT_EQ(laser->width, 10.0f);
            EXPECT_EQ(laser->length, 100.0f);
            EXPECT_EQ(laser->speed, 4.7f);
            // The enemy stands still while it fires, so its own place is where the laser started,
            // and no move has to be taken back.
            Qor::Angle want = toPlayer(game, enemy->x, enemy->y);
            Qor::Angle got = laser->heading;
            EXPECT_NEAR(got.GetCos(), want.GetCos(), 1e-6f) << age;
            EXPECT_NEAR(got.GetSin(), want.GetSin(), 1e-6f) << age;
        }
        // True in the last pass alone.
        EXPECT_EQ(enemy->offFieldRemoval, age == 491) << age;
    }
    // Every 45 steps from age 90 to age 450.
    EXPECT_EQ(laserAges, (std::vector<int32_t>{90, 135, 180, 225, 270, 315, 360, 405, 450}));
    EXPECT_EQ(field->StepsHeard("sound/shot06.wav").size(), 9u);
    // It came down 100 from y = 11. At age 491 the velocity is already upward, but y has not
    // changed yet.
    EXPECT_EQ(enemy->y, 111.0f) << "it climbs from the next step";
    EXPECT_EQ(enemy->vy, -2.4f);
}

// Its stops and goes by age, and its volleys every 40 steps: none on EASY, one silent shot on
// NORMAL, three on HARD, each with a fresh draw.
TEST(Stage1_2Test, AFlameMovesByItsAgesAndFiresByTheDifficulty) {
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE(d);
        std::unique_ptr<SceneRunner> field = quietField(d);
        Qor::GamePanel& game = field->Game();
        auto* enemy = new Fire1(kFirstFlame);
        game.AddEnemy(enemy);
        const struct {
            int32_t age;
            float vx, vy;
        } moves[] = {{24, 1.2f, 6.9f}, {25, 0, 0},  {119, 0, 0}, {120, -1.2f, 0},
                     {149, -1.2f, 0},  {150, 0, 0}, {249, 0, 0}, {250, 1.2f, -3.7f}};
        size_t move = 0;
        int32_t volleys = 0;
        // Declared outside the loop because the number of volleys is worked out from it at the
        // end.
        int32_t age = 1;
        for (; age < 600; ++age) {
            std::mt19937 reference = game.rng;
            const std::vector<Qor::SimpleShot*> fired = stepNewShots(*field);
            if (game.enemies.empty()) break;
            // The rows are sorted by age, so looking at the next one is enough.
            if (move < std::size(moves) && moves[move].age == age) {
                EXPECT_EQ(enemy->vx, moves[move].vx) << age;
                EXPECT_EQ(enemy->vy, moves[move].vy) << age;
                ++move;
            }
            EXPECT_EQ(enemy->offFieldRemoval, age >= 250) << age;
            // On EASY this holds at all ages, and on the others at those which are not multiples
            // of 40.
            if (age % 40 != 0 || d == 0) {
                EXPECT_TRUE(fired.empty()) << age;
                continue;
            }
            ++volleys;
            // An ASSERT, because the loop below indexes the table of three by the number of shots.
            ASSERT_EQ(fired.size(), d == 2 ? 3u : 1u) << age;
            // NORMAL fires the first row alone. The first covers 80 to 100 degrees, the second 60
            // to 80, and the third mirrors the second from 120 back to 100; 90 is straight down.
            const struct {
                // Heading from + sign * u.
                float from, sign;
                int32_t kind;
                float speed;
            } wants[] = {
                {.from = 80, .sign = 20, .kind = 32, .speed = 2.0f},
                {.from = 60, .sign = 20, .kind = 36, .speed = 2.5f},
                {.from = 120, .sign = -20, .kind = 36, .speed = 2.5f},
            };
            for (size_t i = 0; i < fired.size(); ++i) {
                // The shots are in firing order and so are the draws, so shot i matches the i-th
                // number.
                const float u = PlayTesting::Uniform(reference);
                const Qor::Angle want(wants[i].from + wants[i].sign * u);
                auto* shot = static_cast<Qor::AngleShot*>(fired[i]);
                EXPECT_EQ(shot->heading.radians, want.radians) << age << " " << i;
                EXPECT_EQ(shot->bulletKind, wants[i].kind);
                EXPECT_EQ(shot->speed, wants[i].speed);
            }
            // After one number per shot the copy must have caught up with the game; a further draw
            // would leave the two apart.
            EXPECT_TRUE(game.rng == reference) << "a draw per shot";
        }
        // All eight ages were met, so the flame did not leave before its last change.
        EXPECT_EQ(move, std::size(moves));
        // The loop ends in the step it left, and its last full age is one less. Leaving at age
        // 290, for example, would give 289 / 40 = 7 volleys.
        EXPECT_EQ(volleys, d == 0 ? 0 : (age - 1) / 40) << "every 40 steps of its life";
        // The volley on NORMAL makes no sound. On HARD the volleys are 40 steps apart, so each is
        // heard in a step of its own.
        EXPECT_EQ(field->StepsHeard("sound/shot01.wav").size(), d == 2 ? size_t(volleys) : 0u);
    }
}

// One aimed shot at age 80; off-field removal from age 100.
TEST(Stage1_2Test, ASpinnerFiresOnceAimedAtAge80) {
    // EASY is enough for the shot to be fired.
    std::unique_ptr<SceneRunner> field = quietField(0);
    Qor::GamePanel& game = field->Game();
    auto* enemy = new Straight(200, -10);
    game.AddEnemy(enemy);
    std::vector<int32_t> ages;
    for (int32_t age = 1; age < 400; ++age) {
        const std::vector<Qor::SimpleShot*> fired = stepNewShots(*field);
        if (game.enemies.empty()) break;
        EXPECT_EQ(enemy->offFieldRemoval, age >= 100) << age;
        for (Qor::SimpleShot* shot : fired) {
            // Noted per shot, so a second shot in the same step would show up as the age listed
            // twice.
            ages.push_back(age);
            EXPECT_EQ(shot->bulletKind, 81);
            EXPECT_EQ(static_cast<Qor::AngleShot*>(shot)->speed, 5.9f);
            expectAimed(game, *shot, "aimed");
        }
    }
    EXPECT_TRUE(game.enemies.empty());
    EXPECT_EQ(ages, std::vector<int32_t>{80});
    // Age 80 falls in step 81, because the field took one step before the enemy was added.
    EXPECT_EQ(field->StepsHeard("sound/shot02.wav"), std::vector<int32_t>{81});
}

// Blocks the TLSF heap has handed out and not taken back, once the sound players are ended (their
// number at an instant follows their threads' timing) and wholly free pools and chunks given back.
uint32_t heapBlocksInUse() {
    // Comes first: the players must be gone before their memory can be given back and counted.
    Vesk::Game::SoundManager::GetInstance()->effects.clear();
    Vesk::CollectMemory();
    const Vesk::TlsfHeapStats stats = Vesk::TlsfStaticAllocator::GetHeap().Walk();
    // Also checks that the walk found the heap in order, without which the count would mean
    // nothing.
    EXPECT_EQ(stats.fault, "");
    return stats.usedBlocks;
}

// Deleting the play screen while hundreds of shots hang mid-ring and the script waits frees them
// all: the heap holds as many blocks as before the run, whatever earlier tests left in it.
TEST(Stage1_2Test, APlayScreenDeletedMidRingFreesItsShots) {
    for (int32_t d : {1, 2}) {
        SCOPED_TRACE(d);
        // Forty of the 71 radii are laid by then, from step 1641 on NORMAL and 1741 on HARD.
        const int32_t step = 1680 + (d == 2 ? 100 : 0);
        uint32_t before = 0;
        // The first run fills the caches made on first use (pictures, sounds, shot kinds).
        for (int32_t run = 0; run < 2; ++run) {
            // Taken after the first run has been torn down, so what the caches keep is already in
            // the count.
            if (run == 1) before = heapBlocksInUse();
            // Lives for one pass of the loop, so its play screen is deleted at the end of the
            // pass, with the ring half laid.
            SceneRunner runner("Stage1_2", RunOptions{.difficulty = d});
            ASSERT_TRUE(runner.RunTo(step));
            // 40 radii of seven shots. The oldest is 40 steps old, well short of the lowest burst
            // age of 100, so none has gone.
            EXPECT_EQ(shotsOf<ExplodeShot>(runner.Game()).size(), 280u);
        }
        // The second run must give back as many blocks as it took; a single shot left over would
        // raise the count.
        EXPECT_EQ(heapBlocksInUse(), before);
    }
}

} // namespace
