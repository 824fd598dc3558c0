// Stage 1's enemies and bullets, built on a real play screen and stepped by hand: their firing
// ages and the random draws behind each shot, checked against a copy of the run's generator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/app/data/SoundHelpers.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/ShotImageBank.h"
#include "game/stages/Stage1.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using namespace Qor::Stage1Classes;
using PlayTesting::Uniform;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;

// The enemy shots an update added.
std::vector<Qor::Shot*> shotsOf(Qor::GamePanel& game, size_t before) {
    // New shots are taken to be at the end of the list. This holds while the test steps just the
    // enemy by hand, so that nothing removes a shot between the count and the call.
    std::vector<Qor::Shot*> shots;
    size_t i = 0;
    for (Qor::Shot* s : game.enemyShots)
        if (i++ >= before) shots.push_back(s);
    return shots;
}

// The ages, up to last, at which the enemy added enemy shots, and how many each time.
std::vector<std::pair<int32_t, size_t>> volleys(Qor::GamePanel& game, Qor::Enemy& enemy,
                                                int32_t last) {
    std::vector<std::pair<int32_t, size_t>> found;
    // Update raises frame, so the last update runs at age last - 1 and ends at last. The enemy's
    // death ends the loop early.
    while (enemy.frame < last && enemy.alive) {
        const size_t before = game.enemyShots.size();
        enemy.Update();
        // The age noted is the one after the update, and the growth of the list is the size of the
        // volley.
        if (game.enemyShots.size() > before)
            found.push_back({enemy.frame, game.enemyShots.size() - before});
    }
    return found;
}

using Volleys = std::vector<std::pair<int32_t, size_t>>;

// The aimed shot on HARD only, at the two ages, toward where the ship is then.
TEST(Stage1ClassesTest, FirstEnemAimsAtAges130And350OnHardOnly) {
    // Difficulty 2 is HARD; the other two must fire nothing.
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        SceneRunner runner("Stage1", RunOptions{.difficulty = d});
        Qor::GamePanel& game = runner.Game();
        // The enemy lives on the stack and is not handed to the play screen, so it ages only when
        // the test calls Update.
        firstEnem enemy(-1, 446, -10);
        const Volleys fired = volleys(game, enemy, 360);
        EXPECT_TRUE(enemy.alive);
        EXPECT_EQ(fired, d == 2 ? (Volleys{{130, 1}, {350, 1}}) : Volleys{});
        if (d != 2) continue;
        // The runner takes no step while the enemy is updated by hand. Both shots therefore fall
        // in one step of the runner, and their sounds are heard as one.
        EXPECT_EQ(runner.StepsHeard("sound/shot02.wav").size(), 1u) << "once per step";
        const auto* shot = static_cast<const Qor::AngleShot*>(game.enemyShots.back());
        EXPECT_EQ(shot->bulletKind, 16);
        EXPECT_FLOAT_EQ(shot->speed, 1.4f);
        // The shot has not moved since it was fired, so its own position is still the point it was
        // aimed from.
        Qor::Angle aim(game.player->x - shot->x, game.player->y - shot->y, false);
        EXPECT_FLOAT_EQ(shot->vx, 1.4f * aim.GetCos());
        EXPECT_FLOAT_EQ(shot->vy, 1.4f * aim.GetSin());
    }
}

// Neither damaged nor removed off the field before their age; both from it on.
TEST(Stage1ClassesTest, EnemiesEnterUntouchableUntilTheirAge) {
    SceneRunner runner("Stage1");
    const struct {
        const char* name;
        std::function<Qor::Enemy*()> make;
        // The first age at which damage counts and off-field removal is on.
        int32_t age;
    } cases[] = {
        {"firstEnem", [] { return new firstEnem(1, 270, 100); }, 12},
        {"Uenemy", [] { return new Uenemy(1, 270); }, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Qor::Enemy> enemy(c.make());
        // Stops one update short of that age: firstEnem is left at 11 here and Uenemy at 51. The
        // single update further down then crosses the border.
        while (enemy->frame < c.age - 1)
            enemy->Update();
        enemy->Damage(5);
        // The five points are ignored here, and the same call one update later brings 20 down to
        // 15.
        EXPECT_EQ(enemy->hp, 20);
        EXPECT_FALSE(enemy->offFieldRemoval);
        enemy->Update();
        enemy->Damage(5);
        EXPECT_EQ(enemy->hp, 15);
        EXPECT_TRUE(enemy->offFieldRemoval);
    }
}

// 4, 7 or 12 falling shots at age 70, each drawing its heading and then its speed; one sound.
TEST(Stage1ClassesTest, UenemyThrowsFallingShotsAtAge70) {
    // Indexed by difficulty.
    const size_t counts[] = {4, 7, 12};
    for (int32_t d : {0, 1, 2}) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        SceneRunner runner("Stage1", RunOptions{.difficulty = d});
        Qor::GamePanel& game = runner.Game();
        Uenemy enemy(-1, 300);
        while (enemy.frame < 69)
            enemy.Update();
        // Copied just before the firing update, so that the copy gives out the same numbers the
        // shots are about to draw.
        std::mt19937 reference = game.rng;
        const size_t before = game.enemyShots.size();
        const uint64_t draws = game.uniformDraws;
        enemy.Update();
        const std::vector<Qor::Shot*> shots = shotsOf(game, before);
        ASSERT_EQ(shots.size(), counts[d]);
        // Two draws a shot make 8, 14 or 24. An extra draw would shift everything the run draws
        // afterwards.
        EXPECT_EQ(game.uniformDraws - draws, 2 * counts[d]);
        for (Qor::Shot* s : shots) {
            // Kept in two named values because the order matters: the heading takes the first
            // number and the speed the second.
            const float h = Uniform(reference);
            const float v = Uniform(reference);
            // Headings run from 240 to 300 degrees. As y grows downward, 270 is straight up, so a
            // draw of 0.5 throws the shot straight up and gravity brings it back.
            Qor::Angle heading(240.0f + 60.0f * h);
            const auto* shot = dynamic_cast<FallShot*>(s);
            ASSERT_TRUE(shot);
            EXPECT_EQ(shot->bulletKind, 30);
            // Compared exactly, which asks for the same single-precision arithmetic in the same
            // order as in the class.
            EXPECT_EQ(shot->heading.radians, heading.radians);
            // The launch speed runs from 1.2 to 3.6; a draw of 0.5 gives 2.4.
            EXPECT_EQ(shot->vx, (1.2f + 2.4f * v) * heading.GetCos());
            EXPECT_EQ(shot->vy, (1.2f + 2.4f * v) * heading.GetSin());
        }
        EXPECT_EQ(runner.StepsHeard("sound/shot03.wav").size(), 1u);
        // Age 71 must add nothing.
        enemy.Update();
        EXPECT_EQ(game.enemyShots.size(), before + counts[d]) << "only at age 70";
    }
}

// Rings of nine every 105, 70 or 35 steps from age 30; kind 56 on HARD only; curving against
// the way the enemy moves.
TEST(Stage1ClassesTest, ExhibitRingsFollowTheDifficulty) {
    const struct {
        int32_t d;
        float vx;
        Volleys fired;
        int32_t kind;
        // Its sign is opposite to that of vx.
        float turn;
    } cases[] = {
        {0, 0.5f, {{30, 9}, {135, 9}}, 8, -0.2f},
        {1, -0.5f, {{30, 9}, {100, 9}, {170, 9}}, 8, 0.2f},
        {2, 0.5f, {{30, 9}, {65, 9}, {100, 9}, {135, 9}, {170, 9}}, 56, -0.2f},
        {2, -0.5f, {{30, 9}, {65, 9}, {100, 9}, {135, 9}, {170, 9}}, 56, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.d) + " vx " + std::to_string(c.vx));
        SceneRunner runner("Stage1", RunOptions{.difficulty = c.d});
        Qor::GamePanel& game = runner.Game();
        Exhibit enemy({.x = 270, .y = 200, .vx = c.vx, .vy = 1.7f});
        // Leaves the enemy at age 29, so that the next update fires the first ring and the
        // generator can be copied just before it.
        while (enemy.frame < 29)
            enemy.Update();
        std::mt19937 reference = game.rng;
        const size_t before = game.enemyShots.size();
        enemy.Update();
        // One draw turns the whole ring. A draw of 0.5 gives a base of 20, and the nine headings
        // are 20, 60, 100 and so on up to 340.
        const float base = 40.0f * Uniform(reference);
        const std::vector<Qor::Shot*> ring = shotsOf(game, before);
        ASSERT_EQ(ring.size(), 9u);
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto* shot = dynamic_cast<RotShot2*>(ring[i]);
            ASSERT_TRUE(shot);
            EXPECT_EQ(shot->bulletKind, c.kind);
            EXPECT_EQ(shot->turn, c.turn);
            EXPECT_FLOAT_EQ(shot->speed, 2.7f);
            EXPECT_EQ(shot->heading.radians, Qor::Angle(float(i * 40) + base).radians) << i;
        }
        // Counting resumes at age 30, after the first ring, which is why that ring is put in front
        // by hand before the comparison.
        const Volleys later = volleys(game, enemy, 180);
        Volleys fired = {{30, 9}};
        fired.insert(fired.end(), later.begin(), later.end());
        EXPECT_EQ(fired, c.fired);
        EXPECT_TRUE(enemy.offFieldRemoval);
    }
}

// The period rule: the first ring of 30 at age 45, 35 or 25, turning with the side it is on.
TEST(Stage1ClassesTest, WingEye3FiresRingsOfThirtyByItsPeriod) {
    const struct {
        int32_t d;
        float x;
        // The gap between rings is 45 - 10 * d. Looking up to age 99 leaves out HARD's fourth
        // ring, due at 100.
        Volleys fired;
        bool clockwise;
    } cases[] = {
        {0, 100, {{45, 30}, {90, 30}}, false},
        {1, 400, {{35, 30}, {70, 30}}, true},
        {2, 100, {{25, 30}, {50, 30}, {75, 30}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.d));
        SceneRunner runner("Stage1", RunOptions{.difficulty = c.d});
        Qor::GamePanel& game = runner.Game();
        WingEye3 enemy(150, c.x, -10, 5.0f);
        EXPECT_EQ(volleys(game, enemy, 99), c.fired);
        // By now it has stopped coming down and drifts sideways toward the middle at x = 270, from
        // whichever side it is on.
        EXPECT_EQ(enemy.vy, 0.0f);
        EXPECT_EQ(enemy.vx, c.x < 270 ? 0.8f : -0.8f);
        const auto* shot = dynamic_cast<RotShot*>(game.enemyShots.back());
        ASSERT_TRUE(shot);
        // One degree a turn. With y growing downward a positive step turns clockwise on the
        // screen.
        EXPECT_EQ(shot->turnStep.radians, Qor::Angle(c.clockwise ? 1.0f : -1.0f).radians);
        // All the rings fall in one step of the runner, which hears the sound once.
        EXPECT_EQ(runner.StepsHeard("sound/shot04.wav").size(), 1u);
    }
}

// A full cycle of sixteen colours in 512 steps; a speed-up at every 32nd step, undone by the
// turning only the first time.
TEST(Stage1ClassesTest, RotShotCyclesItsColoursAndSpeedsUp) {
    SceneRunner runner("Stage1");
    const Qor::ShotImageBank& bank = Qor::ShotImageBank::GetInstance();
    Qor::Angle heading(30.0f);
    RotShot shot(heading, true, 270, 300);
    // In 512 updates the shot flies far out of the field, and it must live on to show its whole
    // colour cycle.
    shot.offFieldRemoval = false;
    // Measured from the velocity, since the speed-ups show there.
    auto speed = [&] { return std::hypot(shot.vx, shot.vy); };
    while (shot.frame < 31)
        shot.Update();
    EXPECT_NEAR(speed(), 3.5f, 1e-5f);
    shot.Update();
    EXPECT_NEAR(speed(), 4.5f, 1e-5f) << "age 32";
    // The index belongs to the colour that comes next, counted from kind 80: index 2 goes with 81
    // as the current colour, index 1 with 80.
    EXPECT_EQ(shot.colourIndex, 2);
    EXPECT_EQ(shot.currentColour, bank.GetBullet(81).image);
    shot.Update();
    // Turning works the velocity out again from the heading at 3.5, which wipes out the step added
    // at age 32.
    EXPECT_NEAR(speed(), 3.5f, 1e-5f) << "age 33: turned again at 3.5";
    while (shot.frame < 50)
        shot.Update();
    const float heading50 = shot.heading.radians;
    while (shot.frame < 64)
        shot.Update();
    EXPECT_EQ(shot.heading.radians, heading50) << "no turning from age 50";
    // With no more turning, nothing resets the velocity. The speed-ups now add up: 3.5 becomes 4.5
    // at age 64 and 5.5 at 96.
    EXPECT_NEAR(speed(), 4.5f, 1e-5f) << "age 64";
    while (shot.frame < 96)
        shot.Update();
    EXPECT_NEAR(speed(), 5.5f, 1e-5f) << "age 96";
    while (shot.frame < 512)
        shot.Update();
    // Sixteen changes of 32 steps each bring the index back to 1.
    EXPECT_EQ(shot.colourIndex, 1);
    EXPECT_EQ(shot.currentColour, bank.GetBullet(80).image);
    EXPECT_EQ(shot.nextColour, bank.GetBullet(81).image);
}

TEST(Stage1ClassesTest, FallShotStopsFallingFasterJustAbove3_2) {
    SceneRunner runner("Stage1");
    Qor::Angle heading(270.0f);
    // Thrown straight up, so vy starts at about -1 and has to pass through zero first.
    FallShot shot(heading, 1.0f, 270, 300);
    shot.offFieldRemoval = false;
    float last = shot.vy;
    for (int i = 0; i < 200; ++i) {
        shot.Update();
        // The first update that leaves vy as it was ends the loop; 200 is just a bound.
        if (shot.vy == last) break;
        // A gain is allowed only from a value of at most 3.2. The last one may therefore carry vy
        // past 3.2, but by no more than one gain.
        EXPECT_LE(last, 3.2f);
        last = shot.vy;
    }
    EXPECT_GT(shot.vy, 3.2f);
    EXPECT_LT(shot.vy, 3.2f + 0.04f);
}

// Items and the explosion when shot down; only the two big ones drop items when they leave.
TEST(Stage1ClassesTest, EnemiesDropItemsAsTheirClassSays) {
    SceneRunner runner("Stage1");
    Qor::GamePanel& game = runner.Game();
    const struct {
        const char* name;
        std::function<Qor::Enemy*()> make;
        // Items dropped when shot down, and below when it leaves.
        size_t shotDown;
        size_t left;
    } cases[] = {
        {"firstEnem", [] { return new firstEnem(1, 270, 100); }, 4, 0},
        {"Uenemy", [] { return new Uenemy(1, 270); }, 3, 0},
        {"Exhibit", [] { return new Exhibit({.x = 270, .y = 100, .vx = 0, .vy = 0}); }, 10, 10},
        {"WingEye3", [] { return new WingEye3(150, 270, 100, 0); }, 15, 15},
    };
    for (const auto& c : cases) {
        for (bool shotDown : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shotDown ? " shot down" : " left"));
            // All cases share one play screen whose lists keep growing, so each case is judged by
            // the difference.
            const size_t items = game.items.size();
            const size_t explosions = game.effectLayers[3].size();
            std::unique_ptr<Qor::Enemy> enemy(c.make());
            // Erase tells the two ends apart by hp: at zero the enemy was shot down, and with hp
            // left it went away.
            if (shotDown) enemy->hp = 0;
            enemy->Erase();
            EXPECT_EQ(game.items.size() - items, shotDown ? c.shotDown : c.left);
            EXPECT_EQ(game.effectLayers[3].size() - explosions, shotDown ? 1u : 0u);
        }
    }
}

} // namespace
