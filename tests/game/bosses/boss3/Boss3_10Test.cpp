// The final boss's last phase: its four timers and their order in a shared step, the curving
// laser's turn, the parting rings, the rails' mines and the mines' bursts.
#include "game/bosses/boss3/Boss3_10.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/GamePanel.h"
#include "tests/game/bosses/boss3/Boss3TestSupport.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;
namespace B10 = Qor::Boss3_10Classes;

constexpr char kCurving[] = "Qor::Boss3_10Classes::Curving";
constexpr char kStAgo[] = "Qor::Boss3_10Classes::stAgo";
constexpr char kRail[] = "Qor::Boss3_10Classes::Rail";
constexpr char kMine[] = "Qor::Boss3_10Classes::nonJiki";
// The step the phase becomes vulnerable: the timers' step 0.
constexpr int32_t kZero = 61;

std::vector<int32_t> stepsOf(const PhaseRunner& runner, const std::string& type) {
    std::vector<int32_t> steps;
    for (const Spawn& s : runner.spawns)
        if (s.added.type == type && (steps.empty() || steps.back() != s.added.step))
            steps.push_back(s.added.step);
    return steps;
}

// Counted from step 0: lasers every P (20, 10, 5), rings of 2K (40, 54, 70) every 40, two rails
// every 80, a move every 160, each with its sound.
TEST(Boss3_10Test, FourTimersRunFromTheVulnerableStep) {
    struct Case {
        int32_t difficulty, period;
        size_t ring;
    };
    const Case cases[] = {{0, 20, 40}, {1, 10, 54}, {2, 5, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss3_10", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(kZero + 170));
        const std::vector<int32_t> lasers = stepsOf(runner, kCurving);
        ASSERT_GE(lasers.size(), 2u);
        EXPECT_EQ(lasers[0], kZero + c.period);
        EXPECT_EQ(lasers[1], kZero + 2 * c.period);
        EXPECT_EQ(lasers.size(), size_t(170 / c.period));
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot10.wav"), lasers);
        for (int32_t step : lasers)
            EXPECT_EQ(runner.SpawnsAt(step, kCurving).size(), 1u) << step;
        EXPECT_EQ(stepsOf(runner, kStAgo), (std::vector<int32_t>{101, 141, 181, 221}));
        EXPECT_EQ(runner.SpawnsAt(kZero + 40, kStAgo).size(), c.ring);
        EXPECT_EQ(stepsOf(runner, kRail), (std::vector<int32_t>{141, 221}));
        EXPECT_EQ(runner.SpawnsAt(kZero + 80, kRail).size(), 2u);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot01.wav"), (std::vector<int32_t>{141, 221}));
        EXPECT_EQ(runner.At(kZero + 159).x, 270.0f);
        EXPECT_NE(runner.At(kZero + 170).x, 270.0f) << "moved from step 160";
    }
}

// Step 160 has all four: the laser's five draws, the move's, then the ring and the rails' one
// each, in that order of draws and of hand-over.
TEST(Boss3_10Test, AStepOfAllFourActsInItsOrder) {
    PhaseRunner runner("Boss3_10", PhaseOptions{.pin = Point{200.0f, 400.0f}});
    const int32_t step = kZero + 160;
    ASSERT_TRUE(runner.RunTo(step - 1));
    runner.ForceDraws({0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.5f, 0.25f, 0.5f});
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.At(step).draws, 8);
    std::vector<std::string> order;
    for (const Spawn& s : runner.SpawnsAt(step))
        if (order.empty() || order.back() != s.added.type) order.push_back(s.added.type);
    EXPECT_EQ(order, (std::vector<std::string>{kCurving, kStAgo, kRail}));
    const auto lasers = ShotsOf<B10::Curving>(runner.Game());
    ASSERT_FALSE(lasers.empty());
    const B10::Curving& laser = *lasers.back();
    EXPECT_EQ(laser.sign, 1);
    EXPECT_EQ(laser.step, 0.75f);
    EXPECT_NEAR(laser.heading.radians, Qor::kPi / 2.0f, 1e-6f);
    EXPECT_EQ(laser.end, 230);
    EXPECT_EQ(laser.start, 170);
    std::vector<float> unused;
    for (const B10::Rail* rail : ShotsOf<B10::Rail>(runner.Game()))
        if (rail->frame == 1) unused.push_back(rail->unused);
    EXPECT_EQ(unused, (std::vector<float>{0.25f * 372.0f + 70.0f, 0.5f * 372.0f + 70.0f}));
    ASSERT_TRUE(runner.RunTo(step + 90));
    EXPECT_NEAR(runner.At(step + 90).x, 215.0f, 1e-3f) << "over the player, 15 to its right";
    EXPECT_EQ(runner.At(step + 90).y, 150.0f);
}

// Straight until its start age, then a turn of step degrees each step up to its end age
// inclusive: 61 turning steps for r4 = r5 = 0, 91 for r4 = 1.
TEST(Boss3_10Test, ALaserBendsFromItsStartAgeToItsEndAge) {
    struct Case {
        float r4;
        int32_t end;
    };
    for (const Case& c : {Case{0.0f, 230}, Case{1.0f, 260}}) {
        SCOPED_TRACE(c.end);
        PhaseRunner runner("Boss3_10");
        ASSERT_TRUE(runner.RunTo(kZero + 19));
        runner.ForceDraws({0.25f, 0.0f, 0.25f, c.r4, 0.0f});
        ASSERT_TRUE(runner.Step());
        const auto made = ShotsOf<B10::Curving>(runner.Game());
        ASSERT_EQ(made.size(), 1u);
        B10::Curving& laser = *made[0];
        EXPECT_EQ(laser.sign, -1);
        std::vector<int32_t> turned;
        float heading = laser.heading.radians;
        while (laser.frame < c.end + 5) {
            ASSERT_TRUE(runner.Step());
            ASSERT_TRUE(laser.alive);
            if (laser.heading.radians != heading) turned.push_back(laser.frame);
            heading = laser.heading.radians;
        }
        ASSERT_EQ(turned.size(), size_t(c.end - 170 + 1));
        EXPECT_EQ(turned.front(), 170);
        EXPECT_EQ(turned.back(), c.end);
        EXPECT_NEAR(heading * 180.0f / Qor::kPi, 90.0f - 0.25f * float(turned.size()), 1e-3f);
    }
}

// A ring's pairs leave together at 1.3 and, 23 steps on, part 80 degrees either way; drawn
// unturned all along.
TEST(Boss3_10Test, ARingsPairsPartAtAgeTwentyThree) {
    PhaseRunner runner("Boss3_10");
    ASSERT_TRUE(runner.RunTo(kZero + 40));
    const std::vector<Spawn> ring = runner.SpawnsAt(kZero + 40, kStAgo);
    ASSERT_EQ(ring.size(), 40u);
    for (size_t i = 0; i < ring.size(); ++i) {
        const float degrees = 360.0f * float(i / 2) / 20.0f;
        EXPECT_NEAR(ring[i].added.vx, 1.3f * std::cos(degrees * float(M_PI) / 180.0f), 1e-5f);
        EXPECT_EQ(ring[i].kind, 10);
        EXPECT_EQ(ring[i].heading, 0.0f);
    }
    std::vector<B10::stAgo*> pairs;
    for (B10::stAgo* shot : ShotsOf<B10::stAgo>(runner.Game()))
        if (shot->frame == 1) pairs.push_back(shot);
    ASSERT_EQ(pairs.size(), 40u);
    ASSERT_TRUE(runner.RunTo(kZero + 40 + 21));
    EXPECT_EQ(pairs[2]->degrees, 18.0f);
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(pairs[2]->degrees, 98.0f);
    EXPECT_EQ(pairs[3]->degrees, -62.0f);
    EXPECT_NEAR(pairs[3]->vy, 1.3f * std::sin(-62.0f * float(M_PI) / 180.0f), 1e-5f);
    EXPECT_EQ(pairs[3]->heading.radians, 0.0f);
    EXPECT_NEAR(pairs[3]->startHeading.GetRadians(), 18.0f * float(M_PI) / 180.0f, 1e-6f);
}

// A rail takes one draw as it is made and drops a mine every Q steps up to age 180: 4, 6 or 9.
// A mine dropped in step D bursts in D + 39 into three pending shots 120 degrees apart, which
// enter the list in B + 11 and first move in B + 12.
TEST(Boss3_10Test, RailsDropMinesThatBurstIntoThree) {
    struct Case {
        int32_t difficulty, period;
        size_t mines;
    };
    const Case cases[] = {{0, 40, 4}, {1, 30, 6}, {2, 20, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss3_10", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(3));
        const uint64_t before = runner.Game().uniformDraws;
        runner.Game().AddEnemyShot(new B10::Rail(100.0f, 100.0f, 0.0f));
        EXPECT_EQ(runner.Game().uniformDraws - before, 1u) << "its unused draw";
        ASSERT_TRUE(runner.RunTo(3 + 200));
        std::vector<Spawn> mines;
        for (const Spawn& s : runner.spawns)
            if (s.added.type == kMine && s.added.y == 100.0f) mines.push_back(s);
        ASSERT_EQ(mines.size(), c.mines);
        for (size_t i = 0; i < mines.size(); ++i) {
            EXPECT_EQ(mines[i].added.step, 3 + c.period * int32_t(i + 1));
            EXPECT_EQ(mines[i].added.x, 100.0f + 1.5f * float(c.period * int32_t(i + 1)));
            EXPECT_EQ(mines[i].kind, 159);
        }
        const int32_t drop = mines[0].added.step;
        const int32_t burst = drop + 39;
        std::vector<Spawn> shots;
        for (const Spawn& s : runner.SpawnsAt(burst, "", true))
            if (s.added.x == mines[0].added.x && s.added.y == 100.0f) shots.push_back(s);
        ASSERT_EQ(shots.size(), 3u);
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(shots[j].kind, 159);
            EXPECT_EQ(shots[j].delay, 12);
            EXPECT_EQ(shots[j].speed, 1.1f);
            EXPECT_NEAR(Turn(shots[0].heading + 120.0f * float(j), shots[j].heading), 0.0f, 1e-3f);
        }
        size_t entered = 0;
        for (const Spawn& s : runner.SpawnsAt(burst + 11, "Qor::AngleShot"))
            entered += s.added.x == mines[0].added.x && s.added.y == 100.0f;
        EXPECT_EQ(entered, 3u);
    }
}

// Killed with its lasers, rails, mines and pending shots on the field, it hands over to the
// closing scene where it died, whose two clears take every one of them, lasers too, as items.
TEST(Boss3_10Test, ItsClosingSceneClearsWhatItLeft) {
    PhaseRunner runner("Boss3_10", PhaseOptions{.difficulty = 1});
    ASSERT_TRUE(runner.RunTo(299));
    Qor::GamePanel& game = runner.Game();
    EXPECT_FALSE(ShotsOf<B10::Curving>(game).empty());
    EXPECT_FALSE(ShotsOf<B10::nonJiki>(game).empty());
    EXPECT_FALSE(game.effectLayers[Qor::kShotEffectLayer].empty());
    runner.Kill(runner.Boss()->hp);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), "Boss3_fin");
    const std::vector<Spawn> marks = runner.SpawnsAt(300, "Qor::Boss3VanishEffect");
    const std::vector<Spawn> thrown = runner.SpawnsAt(300, "Qor::Item");
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_FALSE(thrown.empty());
    EXPECT_EQ(marks[0].added.x, thrown[0].added.x) << "where it died, after its last move";
    const size_t shots = game.enemyShots.size() + game.effectLayers[Qor::kShotEffectLayer].size();
    ASSERT_TRUE(runner.RunTo(303));
    EXPECT_TRUE(game.enemyShots.empty());
    EXPECT_TRUE(game.effectLayers[Qor::kShotEffectLayer].empty());
    size_t cleared = 0;
    for (int32_t step : {301, 303})
        cleared += OfKind(runner.SpawnsAt(step, "Qor::Item"), 8).size();
    EXPECT_GE(cleared, shots);
}

} // namespace
