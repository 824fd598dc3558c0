// The eye's third phase: its reward, and the turrets that outlast everything but a clear of all
// shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bosses/midboss1/BossH1_3.h"
#include "tests/game/bosses/PhaseRunner.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace {

using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;

constexpr char kDiv[] = "Qor::BossH1_3Classes::Div";

std::vector<Qor::Shot*> turrets(PhaseRunner& runner) {
    std::vector<Qor::Shot*> found;
    for (Qor::Shot* shot : runner.Game().enemyShots)
        if (shot->alive && dynamic_cast<Qor::BossH1_3Classes::Div*>(shot)) found.push_back(shot);
    return found;
}

size_t itemsOfKind(const std::vector<Spawn>& spawns, int32_t kind) {
    size_t n = 0;
    for (const Spawn& s : spawns)
        n += s.added.list == "item" && s.kind == kind;
    return n;
}

// Ten point items in the first step; the ring in the first vulnerable step; the turrets stop
// 138 pixels out at age 60 and first fire at the first multiple of their interval after it.
TEST(BossH1_3Test, TurretsFlyOutStopAndFireByDifficulty) {
    struct Case {
        int32_t difficulty;
        size_t turrets;
        int32_t firstShot;
    };
    for (const Case& c : {Case{0, 20, 124}, Case{1, 26, 132}, Case{2, 32, 130}}) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("BossH1_3", {.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(c.firstShot));
        EXPECT_EQ(itemsOfKind(runner.SpawnsAt(1), 0), 10u);
        EXPECT_EQ(runner.At(1).draws, 40);
        const std::vector<Spawn> ring = runner.SpawnsAt(61, kDiv);
        ASSERT_EQ(ring.size(), c.turrets);
        for (size_t k = 0; k < ring.size(); ++k) {
            EXPECT_EQ(ring[k].kind, 39);
            EXPECT_NEAR(std::remainder(ring[k].heading - 360.0f * k / c.turrets, 360.0f), 0.0f,
                        1e-3f);
        }
        for (const Qor::Shot* turret : turrets(runner)) {
            EXPECT_TRUE(turret->uncancellable);
            EXPECT_EQ(turret->vx, 0.0f);
            EXPECT_EQ(turret->vy, 0.0f);
            EXPECT_NEAR(std::hypot(turret->x - 270.0f, turret->y - 120.0f), 138.0f, 1e-2f);
        }
        for (int32_t step = 62; step < c.firstShot; ++step)
            EXPECT_TRUE(runner.SpawnsAt(step, "", true).empty()) << step;
        const std::vector<Spawn> shots = runner.SpawnsAt(c.firstShot, "", true);
        ASSERT_EQ(shots.size(), c.turrets);
        for (const Spawn& s : shots) {
            EXPECT_EQ(s.kind, 21);
            EXPECT_EQ(s.delay, 13);
            EXPECT_EQ(s.speed, 2.4f);
        }
        EXPECT_EQ(runner.At(c.firstShot).draws, int64_t(c.turrets));
    }
}

// A bomb, the player's body and the next phase's sparing clear leave the turrets be; the next
// phase's first clear turns them into items.
TEST(BossH1_3Test, TurretsLastUntilAClearOfEveryShot) {
    // The turret sent straight down stops at (270, 258).
    PhaseRunner runner("BossH1_3", {.pin = Point{270, 450}, .untouchable = false});
    ASSERT_TRUE(runner.RunTo(130));
    auto* bomb = new PlayTesting::TestBomb("bomb", 270, 258, 1, 40);
    runner.Game().AddBomb(bomb);
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(turrets(runner).size(), 20u) << "after a bomb";
    bomb->Erase();
    runner.Pin({270, 258});
    ASSERT_TRUE(runner.RunTo(140));
    EXPECT_GT(runner.Game().player->deathTimer, 0) << "the body touched";
    EXPECT_EQ(turrets(runner).size(), 20u) << "after the body";
    ASSERT_TRUE(runner.RunTo(199));
    EXPECT_EQ(turrets(runner).size(), 20u) << "through the death clears";
    runner.Kill(1600);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), "BossH1_4");
    EXPECT_EQ(turrets(runner).size(), 20u) << "after its constructor";
    ASSERT_TRUE(runner.Step());
    EXPECT_TRUE(turrets(runner).empty()) << "after its first clear";
    EXPECT_GE(itemsOfKind(runner.SpawnsAt(201), 8), 20u);
}

// Cleared the step before they fire, the turrets still move in that step but fire nothing.
TEST(BossH1_3Test, ClearedTurretsFireNoMore) {
    PhaseRunner runner("BossH1_3");
    ASSERT_TRUE(runner.RunTo(123));
    runner.Game().ClearEnemyShots(false, true);
    ASSERT_TRUE(runner.Step());
    EXPECT_TRUE(runner.SpawnsAt(124, "", true).empty());
    EXPECT_EQ(runner.At(124).draws, 0);
}

// Never damaged, the phase stays, its script idle, and every turret fires once per interval.
TEST(BossH1_3Test, AnUndamagedPhaseFiresOnForGood) {
    PhaseRunner runner("BossH1_3", {.difficulty = 2});
    ASSERT_TRUE(runner.RunTo(3060));
    size_t fired = 0;
    for (int32_t step = 3051; step <= 3060; ++step)
        fired += runner.SpawnsAt(step, "", true).size();
    EXPECT_EQ(fired, 32u);
    EXPECT_EQ(turrets(runner).size(), 32u);
    EXPECT_EQ(runner.SceneName(), "BossH1_3");
}

} // namespace
