// Stage 2's enemies, bullets and magic circles on a play screen whose stand-in stage only waits:
// their paths and volleys on each difficulty, their draws in order, what they leave when they
// die, and the big eyes' wheels with the link to their main laser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/Item.h"
#include "game/engine/ShotImageBank.h"
#include "game/stages/EnemySheets.h"
#include "game/stages/FadeOutEffect.h"
#include "game/stages/Stage2Classes.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/engine/ShotTestSupport.h"

namespace {

using namespace PlayTesting;
namespace S2 = Qor::Stage2Classes;
using GraphicsTesting::RecordingImage;

// Degrees times kDegree gives radians, and radians divided by kDegree give degrees. Expected
// values in the tests are in degrees, with y growing downward, so 90 degrees points straight down
// the screen.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Degrees of a heading in [0, 360).
double degreesOf(Qor::Angle heading) {
    // atan2 answers in (−180, 180], so a heading pointing straight up comes out as −90 and is
    // returned as 270.
    const double d = std::atan2(double(heading.GetSin()), double(heading.GetCos())) / kDegree;
    return d < 0 ? d + 360.0 : d;
}

// The difference a − b folded into (−180, 180].
double turnBetween(double a, double b) {
    // fmod keeps the sign of its dividend, leaving a value between −360 and 360, so one correction
    // by a full turn is enough. For 350 and 10 the difference 340 becomes −20; for 10 and 350 it
    // is −340 and becomes 20. Comparing headings this way avoids a false gap of nearly 360 degrees
    // at the wrap.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// Measured from the velocity rather than from a shot's speed member, so it shows braking and
// relaunching as they affect the motion.
double speedOf(const Qor::Sprite& s) {
    return std::hypot(double(s.vx), double(s.vy));
}

// Picks out the shots of type T or a class derived from it, in list order, which the tests rely on
// to tell the first spawned from the last. The pointers are borrowed: a later step of the run may
// delete what they point to.
template <class T> std::vector<T*> all(const Qor::ObjectList<Qor::Shot>& shots) {
    std::vector<T*> found;
    for (Qor::Shot* shot : shots)
        if (auto* t = dynamic_cast<T*>(shot)) found.push_back(t);
    return found;
}

// Counts the bullets of one kind but leaves out drops of blood, so the winged eye's burst can be
// counted apart from the blood thrown with it.
int32_t countKind(const Qor::ObjectList<Qor::Shot>& shots, int32_t kind) {
    int32_t n = 0;
    for (Qor::SimpleShot* shot : all<Qor::SimpleShot>(shots))
        n += shot->bulletKind == kind && !dynamic_cast<S2::BloodShot*>(shot);
    return n;
}

// The point items on the field: what the enemies drop, beside the small items of damage.
size_t dropped(const Qor::GamePanel& game) {
    size_t n = 0;
    for (const Qor::Item* item : game.items)
        n += item->kind == 0;
    return n;
}

// Deletes and unlinks every shot, as the play screen's owner would.
void clearShots(Qor::GamePanel& game) {
    // The list holds plain pointers, so clearing it alone would leak the shots. Deleting bypasses
    // Erase, and pointers collected earlier are dead after this.
    for (Qor::Shot* shot : game.enemyShots)
        delete shot;
    game.enemyShots.clear();
}

// The shots waiting in delay effects, in order.
std::vector<Qor::DelayEffect*> delayed(Qor::GamePanel& game) {
    // A delayed shot is reached through its effect's shot member, so volleys behind a delay are
    // counted here and not in enemyShots. New effects are expected at the back: the tests take the
    // size before an update and use it as the index of the first new one.
    std::vector<Qor::DelayEffect*> found;
    for (Qor::Effect* effect : game.effectLayers[Qor::kShotEffectLayer])
        if (auto* d = dynamic_cast<Qor::DelayEffect*>(effect)) found.push_back(d);
    return found;
}

// Offers two ways to move time. step() runs the whole play screen, including its deletion passes;
// age(), or a direct Update, moves one object while the rest of the run stands still. Tests that
// use the second way can treat the run's lists as a record that grows, since nothing in them moves
// or is removed meanwhile.
class Stage2ClassesTest : public PlayTest {
protected:
    // A run on the difficulty whose stand-in stage waits for ever, the ship untouchable at
    // its start (270, 400).
    void start(int32_t difficulty) {
        // The frame is a singleton that outlives a run, so the panel of a previous start() has to
        // go before the new one is added; several tests call start() repeatedly in loops.
        Vesk::Game::Frame::GetInstance()->panels.clear();
        TestStage::settings.finishAfter = 1 << 30;
        run = NewRun(0, difficulty);
        Vesk::Game::Frame::GetInstance()->AddPanel(run);
        Untouchable(*run);
    }
    // Whole steps of the run.
    void step(int32_t n = 1) {
        // The held keys are set to none before each update, so the ship gets no input from the
        // keyboard during these steps.
        for (int32_t i = 0; i < n; ++i) {
            ScreenTesting::HoldKeys({});
            run->Update();
        }
    }
    // An object's own updates, outside the run's lists, until its age reaches age.
    template <class T> void age(T& object, int32_t age) {
        // Does nothing if the object has already reached the age. It relies on Update raising
        // frame; an object whose frame stood still would keep the loop going for ever. After
        // age(x, 29) the next Update is the one that brings x to age 30.
        while (object.frame < age)
            object.Update();
    }
    // The fixture lets go of its own reference before the base class cleans up, so this member
    // does not keep the run alive through that.
    void TearDown() override {
        run.Reset();
        PlayTest::TearDown();
    }

    // Shared with the frame's panel list. start() replaces it, so raw pointers to objects of the
    // former run must not be used afterwards.
    Vesk::Ptr<Qor::GamePanel> run;
};

// The spinners' paths and volleys: 3, 6 or 9 bullets of kind 17 behind a 10-step delay, at the
// player and 10 degrees to either side, the first ring 12 pixels out.
TEST_F(Stage2ClassesTest, SpinnersSwingOrCircleAndFireTheirVolleys) {
    // One flight. path holds age, x and y in rising order of age, volleys the ages at which
    // bullets appear, and leaveVx the horizontal speed expected once leaveAge is reached.
    struct Case {
        const char* name;
        std::function<Qor::Enemy*()> make;
        std::vector<std::tuple<int32_t, double, double>> path;
        std::vector<int32_t> volleys;
        int32_t leaveAge;
        float leaveVx;
    };
    // The point on a circle of radius 100 around (cx, cy). For example, (70, 131) at 0 degrees
    // gives (170, 131), which is where the left Spin1 stands at age 20 when its arc begins.
    auto at = [](double cx, double cy, double degrees) {
        return std::pair{cx + 100.0 * std::cos(degrees * kDegree),
                         cy + 100.0 * std::sin(degrees * kDegree)};
    };
    // The arcs turn 3 degrees a step. Spin1 starts its arc at age 20, so by 49 it has turned 29 ×
    // 3 = 87 degrees; the right one mirrors that, 180 − 87 = 93. Spin2 starts at −90 degrees at
    // age 35, so by 154 it has turned 119 × 3 = 357 degrees, to 267 or, in reverse, to −447.
    const auto [l49x, l49y] = at(70, 131, 87);
    const auto [r49x, r49y] = at(470, 131, 93);
    const auto [c154x, c154y] = at(270, 150, 267);
    const auto [r154x, r154y] = at(270, 150, -447);
    // The straight parts run at 8 pixels a step: Spin1 falls from −29 to 131 in 20 steps, and
    // Spin2 goes from −10 to 150 in 20 and to 270 in 35. The leaving speed continues the arc's
    // tangent: after a quarter turn the left Spin1 heads left at −8, and after its full turn Spin2
    // goes on in the direction it came from.
    const Case cases[] = {
        {"Spin1 left",
         [] { return new S2::Spin1(170, -29, true); },
         {{20, 170, 131},
          {35, 70 + 100 * std::cos(45 * kDegree), 131 + 100 * std::sin(45 * kDegree)},
          {49, l49x, l49y}},
         {40},
         50,
         -8},
        {"Spin1 right",
         [] { return new S2::Spin1(370, -29, false); },
         {{20, 370, 131}, {49, r49x, r49y}},
         {40},
         50,
         8},
        {"Spin2",
         [] { return new S2::Spin2(-10, 50, 8, false); },
         {{20, 150, 50}, {35, 270, 50}, {154, c154x, c154y}},
         {35, 65, 95, 125},
         155,
         8},
        {"Spin2 reverse",
         [] { return new S2::Spin2(550, 50, -8, true); },
         {{20, 390, 50}, {35, 270, 50}, {154, r154x, r154y}},
         {35, 65, 95, 125},
         155,
         -8},
    };
    for (const int32_t difficulty : {0, 1, 2}) {
        start(difficulty);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(difficulty));
            Qor::Enemy* spinner = c.make();
            run->AddEnemy(spinner);
            std::vector<int32_t> volleys;
            size_t path = 0;
            // The spinner is in the run's list but is updated directly. The delay effects
            // therefore do not count down, and what was added since the last update starts at
            // index before.
            while (spinner->frame < c.leaveAge) {
                const size_t before = delayed(*run).size();
                spinner->Update();
                const std::vector<Qor::DelayEffect*> now = delayed(*run);
                if (now.size() > before) {
                    volleys.push_back(spinner->frame);
                    EXPECT_EQ(now.size() - before, size_t(3 * (difficulty + 1)));
                    auto* first = dynamic_cast<Qor::AngleShot*>(now[before]->shot);
                    ASSERT_TRUE(first);
                    EXPECT_EQ(first->bulletKind, 17);
                    EXPECT_EQ(now[before]->frames, 10);
                    EXPECT_FLOAT_EQ(first->speed, 3.0f);
                    // The aim is taken from where the spinner stands after its update. The bullets
                    // must be placed from that same position, or the distance of 12 and the angles
                    // below would be off by a step's travel.
                    const double aim = degreesOf(Qor::AimAtPlayer(*spinner));
                    EXPECT_NEAR(turnBetween(degreesOf(first->heading), aim), 0, 1e-3);
                    EXPECT_NEAR(std::hypot(first->x - spinner->x, first->y - spinner->y), 12, 1e-3);
                    // The order within a ring is fixed as the aim, then 10 degrees to the plus
                    // side, then 10 to the minus side. Further rings on the higher difficulties
                    // are covered by the count but not by these angle checks.
                    auto* second = dynamic_cast<Qor::AngleShot*>(now[before + 1]->shot);
                    auto* third = dynamic_cast<Qor::AngleShot*>(now[before + 2]->shot);
                    EXPECT_NEAR(turnBetween(degreesOf(second->heading), aim), 10, 1e-3);
                    EXPECT_NEAR(turnBetween(degreesOf(third->heading), aim), -10, 1e-3);
                }
                // The next waypoint is looked at only when its age comes up. If an age were
                // skipped the index would stick there, and the comparison with the path's size
                // after the loop would fail.
                if (path < c.path.size() && std::get<0>(c.path[path]) == spinner->frame) {
                    EXPECT_NEAR(spinner->x, std::get<1>(c.path[path]), 2e-3) << spinner->frame;
                    EXPECT_NEAR(spinner->y, std::get<2>(c.path[path]), 2e-3) << spinner->frame;
                    ++path;
                }
            }
            EXPECT_EQ(path, c.path.size());
            EXPECT_EQ(volleys, c.volleys);
            EXPECT_EQ(spinner->vx, c.leaveVx);
            EXPECT_TRUE(spinner->offFieldRemoval);
        }
    }
}

// Shot down: the vanish effect and the class's items; erased with hit points left: nothing
// (the winged eye still bursts).
TEST_F(Stage2ClassesTest, EnemiesDropTheirItemsOnlyWhenShotDown) {
    struct Case {
        const char* name;
        std::function<Qor::Enemy*()> make;
        size_t items;
    };
    // The number is the count of items of kind 0 expected when the enemy is shot down.
    const Case cases[] = {
        {"Spin1", [] { return new S2::Spin1(100, 100, true); }, 2},
        {"Spin2", [] { return new S2::Spin2(100, 100, 8, false); }, 2},
        {"Ball1", [] { return new S2::Ball1(100, 100); }, 20},
        {"Fire1", [] { return new S2::Fire1(100, 100); }, 1},
        {"Needle1", [] { return new S2::Needle1(100, 100); }, 8},
        {"Fire2", [] { return new S2::Fire2(100, 100, true); }, 7},
        {"WingEye2", [] { return new S2::WingEye2(100); }, 10},
        {"WingEye3", [] { return new S2::WingEye3; }, 15},
        {"WingEye4", [] { return new S2::WingEye4; }, 15},
    };
    start(1);
    for (const Case& c : cases) {
        for (const bool shotDown : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shotDown ? " shot down" : " erased"));
            // The same run serves all the cases and is not stepped between them, so items and
            // effects pile up. Counts are therefore compared as differences from these starting
            // values.
            const size_t items = dropped(*run);
            const size_t vanishes = run->effectLayers[3].size();
            Qor::Enemy* enemy = c.make();
            run->AddEnemy(enemy);
            // Damage equal to the remaining hit points is exactly enough to kill. Erase ends the
            // enemy with hit points left, the way that must leave no items and no vanish effect.
            if (shotDown)
                enemy->Damage(enemy->hp);
            else
                enemy->Erase();
            EXPECT_FALSE(enemy->alive);
            EXPECT_EQ(dropped(*run) - items, shotDown ? c.items : 0u);
            EXPECT_EQ(run->effectLayers[3].size() - vanishes, shotDown ? 1u : 0u);
        }
    }
}

// The ball sinks to y 171, then sweeps at the player: 32 lasers a sweep 11.25 degrees apart,
// 16 on EASY 22.5 apart; the second sweep turns back.
TEST_F(Stage2ClassesTest, TheDarkBallSweepsTwoSpiralsOfLasers) {
    for (const int32_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        start(difficulty);
        // The ball is a local object and is not added to the run, so the run neither updates nor
        // deletes it. Its lasers still arrive in the run's enemyShots.
        S2::Ball1 ball(270, -29);
        std::vector<std::pair<int32_t, double>> lasers;
        while (ball.frame < 210) {
            const size_t before = run->enemyShots.size();
            ball.Update();
            // From −29 to 171 is 200 pixels in 50 steps. The first laser comes in this same step.
            if (ball.frame == 50) {
                EXPECT_NEAR(ball.y, 171, 1e-3);
                EXPECT_TRUE(ball.offFieldRemoval);
            }
            if (run->enemyShots.size() == before) continue;
            // A step may add one laser at most, so the list of ages and headings has one entry per
            // firing.
            ASSERT_EQ(run->enemyShots.size(), before + 1) << ball.frame;
            auto* laser = dynamic_cast<Qor::AngleLaser*>(run->enemyShots.back());
            ASSERT_TRUE(laser);
            EXPECT_EQ(laser->width, 10);
            EXPECT_EQ(laser->length, 200);
            EXPECT_EQ(laser->speed, 4);
            lasers.push_back({ball.frame, degreesOf(laser->heading)});
        }
        EXPECT_EQ(ball.vy, 3.0f);
        const size_t perSweep = difficulty == 0 ? 16 : 32;
        ASSERT_EQ(lasers.size(), 2 * perSweep);
        // The ball and the ship share x 270, with the ship below at y 400, so the aim at the
        // player is straight down at the start of both sweeps.
        const double down = 90.0;
        for (size_t i = 0; i < lasers.size(); ++i) {
            const bool back = i >= perSweep;
            const int32_t k = int32_t(back ? i - perSweep : i);
            const int32_t firstAge = back ? 140 : 50;
            const int32_t stride = difficulty == 0 ? 2 : 1;
            EXPECT_EQ(lasers[i].first, firstAge + stride * k) << i;
            // With k = 3 in the first sweep, NORMAL expects age 53 and 90 + 33.75 = 123.75
            // degrees, EASY age 56 and 90 + 67.5 = 157.5. Both make one full turn a sweep, as 32 ×
            // 11.25 and 16 × 22.5 are each 360.
            const double expected = down + (back ? -11.25 : 11.25) * stride * k;
            EXPECT_NEAR(turnBetween(lasers[i].second, expected), 0, 1e-2) << i;
        }
    }
}

// The flame scatters kind-146 bullets every 12, 8 or 2 steps from age 61 to 139.
TEST_F(Stage2ClassesTest, TheFallingFlameFiresBetweenItsFirstAndLastAge) {
    // The firing ages are the multiples of the interval between 61 and 139. For 12 that is 72, 84,
    // 96, 108, 120 and 132, six in all; for 8 it is 64 to 136, ten; for 2 it is 62 to 138,
    // thirty-nine.
    const struct {
        int32_t difficulty, first, last, count;
    } cases[] = {{0, 72, 132, 6}, {1, 64, 136, 10}, {2, 62, 138, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        start(c.difficulty);
        S2::Fire1 fire(270, -29);
        std::vector<int32_t> ages;
        while (fire.frame < 150) {
            const size_t before = run->enemyShots.size();
            fire.Update();
            if (run->enemyShots.size() > before) ages.push_back(fire.frame);
        }
        ASSERT_EQ(int32_t(ages.size()), c.count);
        EXPECT_EQ(ages.front(), c.first);
        EXPECT_EQ(ages.back(), c.last);
        // The kind count equals the number of firing ages, so each firing adds a single bullet of
        // this kind.
        EXPECT_EQ(countKind(run->enemyShots, 146), c.count);
    }
}

// Three rings of 24 or 32 directions, two speeds (three on HARD), behind a 20-step delay.
TEST_F(Stage2ClassesTest, TheNeedleThrowsThreeRings) {
    // The count for one ring is directions times speeds: 24 × 2 = 48 on EASY, 32 × 2 = 64 on
    // NORMAL and 32 × 3 = 96 on HARD.
    const struct {
        int32_t difficulty;
        size_t bullets;
    } cases[] = {{0, 48}, {1, 64}, {2, 96}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        start(c.difficulty);
        S2::Needle1 needle(270, -9);
        std::vector<int32_t> ages;
        while (needle.frame < 220) {
            const size_t before = delayed(*run).size();
            needle.Update();
            const std::vector<Qor::DelayEffect*> now = delayed(*run);
            if (now.size() == before) continue;
            ages.push_back(needle.frame);
            EXPECT_EQ(now.size() - before, c.bullets);
            // The first bullet of a ring has the lowest listed speed, 1.0, and starts 10 pixels
            // from the needle's position after the move.
            auto* first = static_cast<Qor::AngleShot*>(now[before]->shot);
            EXPECT_EQ(first->bulletKind, 71);
            EXPECT_EQ(now[before]->frames, 20);
            EXPECT_FLOAT_EQ(first->speed, 1.0f);
            EXPECT_NEAR(std::hypot(first->x - needle.x, first->y - needle.y), 10, 1e-3);
        }
        EXPECT_EQ(ages, (std::vector<int32_t>{50, 130, 210}));
        // The needle falls 2 pixels a step and does not pause to fire: from −9 it is at 431 after
        // 220 steps.
        EXPECT_EQ(needle.y, -9 + 2 * 220.0f);
    }
}

// A flame shot down at age 20 stops spraying, but every F-shot it made relaunches in the step
// the flame would have reached age 79, changing kind but not its drawn heading.
TEST_F(Stage2ClassesTest, EveryFShotOfAFlameRelaunchesInTheFlamesAge79Step) {
    for (const bool aimed : {true, false}) {
        for (const int32_t difficulty : {0, 1, 2}) {
            SCOPED_TRACE(std::string(aimed ? "aimed" : "outward") + " on " +
                         std::to_string(difficulty));
            start(difficulty);
            auto* fire = new S2::Fire2(270, 200, aimed);
            run->AddEnemy(fire);
            step(20);
            fire->Damage(80);
            EXPECT_EQ(dropped(*run), 7u);
            // The headings are remembered by pointer before the relaunch. This works as long as
            // none of the shots is deleted in the next 59 steps, which the full counts below
            // confirm.
            std::map<Qor::SimpleShot*, float> headings;
            for (Qor::SimpleShot* shot : all<Qor::SimpleShot>(run->enemyShots))
                headings[shot] = shot->heading.radians;
            // Aimed flames make 2 shots a step on each difficulty, outward ones 2, 3 or 4. After
            // 20 steps an outward flame on HARD has made 80.
            const int32_t perStep = aimed ? 2 : 2 + difficulty;
            EXPECT_EQ(int32_t(headings.size()), 20 * perStep);
            // The flame died at age 20, so 58 further steps reach what would have been its age 78,
            // and the single step after that is 79. Shots made in the first step and in the
            // twentieth change together, though their own ages differ.
            step(58);
            EXPECT_EQ(countKind(run->enemyShots, 33), 20 * perStep) << "none before";
            step();
            const int32_t kind = aimed ? 36 : 46;
            EXPECT_EQ(countKind(run->enemyShots, kind), 20 * perStep) << "all together";
            // The width of the outward shots' speed range above 1.3, giving top speeds of 2.9, 3.5
            // and 4.1.
            const float m = difficulty == 0 ? 1.6f : difficulty == 1 ? 2.2f : 2.8f;
            for (auto [shot, radians] : headings) {
                EXPECT_EQ(shot->heading.radians, radians) << "drawn as spawned";
                const double s = speedOf(*shot);
                // The direction of travel has to come from vx and vy, because the heading member
                // keeps the drawn angle and no longer describes the motion after the relaunch.
                const double way = degreesOf(Qor::Angle(shot->vx, shot->vy, false));
                if (aimed) {
                    EXPECT_TRUE(s >= 2.0 && s <= 3.0) << s;
                    const double aim = degreesOf(Qor::AimAtPlayer(*shot));
                    EXPECT_LE(std::abs(turnBetween(way, aim)), 15.5);
                } else {
                    EXPECT_TRUE(s >= 1.3 && s <= 1.3 + m + 1e-4) << s;
                    EXPECT_LE(std::abs(turnBetween(way, radians / kDegree)), 45.5);
                }
            }
        }
    }
}

// A flame's step draws each shot's heading, then the shot its speed; braking, it stops at 30.
TEST_F(Stage2ClassesTest, AFlameDrawsEachHeadingBeforeItsShotsSpeed) {
    start(2);
    S2::Fire2 fire(270, 200, false);
    // A copy of the generator taken before the update yields the same numbers the flame is about
    // to draw, so its use of them can be replayed without disturbing the run.
    std::mt19937 reference = run->rng;
    fire.Update();
    const std::vector<S2::FShot2*> shots = all<S2::FShot2>(run->enemyShots);
    ASSERT_EQ(shots.size(), 4u);
    for (S2::FShot2* shot : shots) {
        // Two separate statements fix the order of the draws. One extra, missing or swapped draw
        // in the flame would shift the values for the remaining shots as well.
        const float u1 = Uniform(reference);
        const float u2 = Uniform(reference);
        EXPECT_EQ(shot->heading.radians, Qor::Angle(360.0f * u1).radians);
        // The launch speed lies between 2 and 6, and both it and the heading are checked in list
        // order, the order of drawing.
        EXPECT_NEAR(speedOf(*shot), 2.0 + 4.0 * u2, 1e-5);
        EXPECT_EQ(shot->relaunchAge, 79);
        EXPECT_EQ(shot->bulletKind, 33);
    }
    S2::FShot2& shot = *shots[0];
    // Only this shot is moved. It must still be travelling at age 29 and stand at exactly zero at
    // 30, not merely near it.
    age(shot, 29);
    EXPECT_GT(speedOf(shot), 0.0);
    age(shot, 30);
    EXPECT_EQ(speedOf(shot), 0.0);
}

// The magic circle summons its flame at age 60 and stays until the step after the flame is
// deleted: at the flame's fade (no items, the fade sharing its animation) or its death.
TEST_F(Stage2ClassesTest, TheMagicCircleStaysUntilItsFlameIsGone) {
    // The value 0 stands for a flame left to fade by itself; 20 is the age at which it is shot
    // down.
    for (const int32_t killedAt : {0, 20}) {
        SCOPED_TRACE(killedAt ? "shot down" : "faded");
        start(0);
        auto* circle = new S2::Circle1(true, 200, 150);
        run->AddEffect(circle);
        // The circle's own age follows the steps from here: 59 brings no flame, and the sixtieth
        // step adds it to the run's enemies.
        step(59);
        EXPECT_TRUE(run->enemies.empty());
        step();
        ASSERT_EQ(run->enemies.size(), 1u);
        auto* flame = dynamic_cast<S2::Fire2*>(run->enemies.front());
        ASSERT_TRUE(flame);
        EXPECT_EQ(flame->frame, 0) << "first moves in the next step";
        EXPECT_TRUE(flame->aimed);
        // The flame appears 10 pixels above the circle's y of 150.
        EXPECT_EQ(flame->y, 140.0f);
        // Each case ends with the step whose deletion pass takes the flame.
        if (killedAt) {
            step(killedAt);
            flame->Damage(80);
            EXPECT_EQ(dropped(*run), 7u);
            step();
        } else {
            step(149);
            // The next step deletes the flame, so its animation is held here first. Reading it
            // through the flame afterwards would touch freed memory.
            Vesk::Ptr<Vesk::Game::Image> animation = flame->flame;
            step();
            ASSERT_EQ(run->effectLayers[1].size(), 1u);
            auto* fade = dynamic_cast<Qor::FadeOutEffect*>(run->effectLayers[1].front());
            ASSERT_TRUE(fade);
            EXPECT_EQ(fade->image.Get(), animation.Get());
            EXPECT_EQ(fade->duration, 20);
            EXPECT_TRUE(run->items.empty());
        }
        EXPECT_TRUE(run->enemies.empty());
        ASSERT_EQ(run->effectLayers[0].size(), 1u) << "the circle saw its flame this step";
        // The circle can still be read because its layer holds it for one more step. Its age is 81
        // when the flame was shot down at 20, since 20 steps and the deleting step follow age 60,
        // and 210 when the flame faded.
        EXPECT_EQ(circle->frame, killedAt ? 60 + killedAt + 1 : 60 + 150);
        step();
        EXPECT_TRUE(run->effectLayers[0].empty()) << "then it goes";
    }
}

// Fading in over 20 steps while it shrinks to its size, turning 0.05 radians a step; additive,
// the context set back; nothing without the sheet.
TEST_F(Stage2ClassesTest, TheMagicCircleFadesInShrinkingAndTurns) {
    start(0);
    // Takes the place of the real sheet so that the draw call can be inspected: its blend, colour
    // and transform.
    auto recorded = Vesk::MakePtr<RecordingImage>(64, 64);
    S2::Circle1 circle(false, 200, 150);
    circle.image = recorded;
    // The alpha is 10 times the age up to 200, and the scale is 2 − age / 20 down to 1. At age 10
    // that makes 100 and 1.5; from age 20 on both stay put.
    const struct {
        int32_t age;
        uint32_t alpha;
        float scale;
    } cases[] = {{1, 10, 1.95f}, {10, 100, 1.5f}, {19, 190, 1.05f}, {20, 200, 1.0f}, {40, 200, 1}};
    auto g = ShotTesting::NewContext();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        // The age is set directly, without updates, so the picture has to follow from frame alone.
        circle.frame = c.age;
        recorded->calls.clear();
        circle.Draw(g.get());
        ASSERT_EQ(recorded->calls.size(), 1u);
        const RecordingImage::Call& call = recorded->calls[0];
        EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive);
        EXPECT_EQ(call.colour >> 24, c.alpha);
        const Placement p = PlacementOf(call, 64);
        EXPECT_NEAR(p.centreX, 199.5, 1e-3) << "half a pixel up and left";
        EXPECT_NEAR(p.centreY, 149.5, 1e-3);
        // At age 10 the turn is 0.5 radians and the scale 1.5, so a is about 1.316 and b about
        // 0.719.
        EXPECT_NEAR(p.a, c.scale * std::cos(0.05 * c.age), 1e-4);
        EXPECT_NEAR(p.b, c.scale * std::sin(0.05 * c.age), 1e-4);
        // The context is shared by later drawing. Were additive blending or the lowered alpha left
        // behind, whatever is drawn next would inherit them.
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(g->colour >> 24, 255u);
    }
    auto& images = Qor::ImageRegistry::GetInstance().images;
    // The registry is shared by the whole process, so the entry is taken out for this part and put
    // back at the end. The local pointer keeps the image alive in between.
    const auto bound = images.find(Qor::kMagicCircleSheetId);
    const Vesk::Ptr<Vesk::Game::Image> sheet = bound == images.end() ? nullptr : bound->second;
    images.erase(Qor::kMagicCircleSheetId);
    // Must be built after the entry is removed, as the image is already missing once the
    // constructor is done. Drawing it then has to return without using an image.
    S2::Circle1 bare(false, 200, 150);
    EXPECT_FALSE(bare.image);
    bare.Draw(g.get());
    // An entry is restored only if there was one, so the registry does not gain an empty image.
    if (sheet) images[Qor::kMagicCircleSheetId] = sheet;
}

// A drop of blood comes to rest in 30 steps and fades out at age 70, unless it was erased
// earlier in that step (the death clear).
TEST_F(Stage2ClassesTest, BloodComesToRestAndFadesAtAge70UnlessErased) {
    start(0);
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased" : "alive");
        Qor::Angle heading(30.0f);
        S2::BloodShot blood(heading, 3.0f, 100, 100);
        // Losing 0.1 a step uses up the starting speed of 3.0 in 30 steps.
        EXPECT_FLOAT_EQ(blood.acceleration, -0.1f);
        age(blood, 29);
        EXPECT_GT(speedOf(blood), 0.0);
        age(blood, 31);
        EXPECT_EQ(speedOf(blood), 0.0);
        age(blood, 69);
        // Erasing at age 69 means the drop is already dead when its age-70 update runs. It ends up
        // dead either way, so the number of effects in the layer is what tells the two cases
        // apart.
        if (erased) blood.Erase();
        blood.Update();
        EXPECT_FALSE(blood.alive);
        auto& layer = run->effectLayers[Qor::kShotEffectLayer];
        ASSERT_EQ(layer.size(), erased ? 0u : 1u);
        if (erased) continue;
        auto* fade = dynamic_cast<Qor::FadeOutEffect*>(layer.front());
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->image.Get(), blood.image.Get());
        EXPECT_EQ(fade->duration, 15);
        EXPECT_EQ(fade->x, blood.x);
        EXPECT_EQ(fade->layer, Qor::kShotEffectLayer);
        // The fade was handed to the layer, which holds plain pointers, so it is deleted and
        // unlinked here. Left in place, it would make the erased case find one effect where it
        // expects none.
        delete fade;
        layer.clear();
    }
}

// The winged eye fires columns of 4, 5 or 6 at 60, 120, 180 and 240 and bursts at 240: 40, 60
// or 100 bullets of each of two kinds, heading drawn before speed, then 50 drops of blood,
// speed drawn before heading. Shot down at 239 it bursts once more with its items.
TEST_F(Stage2ClassesTest, TheWingedEyeFiresColumnsAndBurstsOnce) {
    // m is the width of the burst's speed range: bullets fly at 1.3 up to 1.3 + m, so up to 3.1 on
    // EASY and 3.9 on HARD.
    const struct {
        int32_t difficulty, column, burst;
        float m;
    } cases[] = {{0, 4, 40, 1.8f}, {1, 5, 60, 2.2f}, {2, 6, 100, 2.6f}};
    for (const auto& c : cases) {
        for (const bool shotDown : {false, true}) {
            SCOPED_TRACE(std::to_string(c.difficulty) + (shotDown ? " shot down" : " alive"));
            start(c.difficulty);
            S2::WingEye2 eye(270);
            std::vector<int32_t> columns;
            while (eye.frame < 239) {
                const size_t before = run->enemyShots.size();
                eye.Update();
                if (run->enemyShots.size() == before) continue;
                columns.push_back(eye.frame);
                EXPECT_EQ(run->enemyShots.size() - before, size_t(c.column));
                auto* last = static_cast<Qor::AngleShot*>(run->enemyShots.back());
                EXPECT_EQ(last->bulletKind, 35);
                // Speeds in a column rise by 0.3 a bullet from 1.6, so the last has 2.5, 2.8 or
                // 3.1 for columns of 4, 5 or 6.
                EXPECT_FLOAT_EQ(last->speed, 1.6f + 0.3f * float(c.column - 1));
            }
            EXPECT_EQ(columns, (std::vector<int32_t>{60, 120, 180}));
            // Removes the first three columns, so the counts below show just what the end of the
            // eye adds.
            clearShots(*run);
            // Copied immediately before the deciding step, so draws made earlier in the eye's life
            // do not matter.
            std::mt19937 reference = run->rng;
            if (shotDown) {
                // The kill at age 239 comes before the fourth column is due. The update that
                // follows must add neither that column nor a second burst, so the counts stay at
                // those of one burst.
                eye.Damage(100);
                EXPECT_EQ(dropped(*run), 10u);
                eye.Update();
            } else {
                eye.Update();
                EXPECT_FALSE(eye.alive);
                EXPECT_TRUE(run->items.empty());
            }
            const int32_t column = shotDown ? 0 : c.column;
            EXPECT_EQ(countKind(run->enemyShots, 35), column) << "the fourth column first";
            EXPECT_EQ(countKind(run->enemyShots, 16), c.burst);
            EXPECT_EQ(countKind(run->enemyShots, 146), c.burst);
            const std::vector<S2::BloodShot*> blood = all<S2::BloodShot>(run->enemyShots);
            ASSERT_EQ(blood.size(), 50u);
            if (shotDown) continue;
            auto it = run->enemyShots.begin();
            // The fourth column is put in the list ahead of the burst, so skipping its bullets
            // lands on the first burst bullet.
            std::advance(it, column);
            auto* first = static_cast<Qor::AngleShot*>(*it);
            const float u1 = Uniform(reference);
            const float u2 = Uniform(reference);
            EXPECT_EQ(first->heading.radians, Qor::Angle(360.0f * u1).radians);
            EXPECT_EQ(first->speed, 1.3f + u2 * c.m);
            // Two kinds of c.burst bullets at two draws each use 4 × c.burst numbers, and two were
            // read above. On EASY that leaves 158 of 160 to skip before the first drop of blood,
            // which shows that both kinds are drawn for before the blood.
            for (int32_t i = 2; i < 4 * c.burst; ++i)
                Uniform(reference);
            // The speed lies between 1 and 6. Reading it before the heading matters, because the
            // order is the reverse of the bullets' order.
            const float s = 1.0f + 5.0f * Uniform(reference);
            const float h = 360.0f * Uniform(reference);
            EXPECT_EQ(blood[0]->speed, s);
            EXPECT_EQ(blood[0]->heading.radians, Qor::Angle(h).radians);
            EXPECT_EQ(blood[0]->bulletKind, 32);
        }
    }
}

// The big eyes sink to (270, 221) and open a wheel at age 60: the main laser of kind 3 and
// spokes of kind 4, 3 in all (5 on HARD); the eye looks along the main laser; WingEye3 leaves
// at 360, WingEye4 at 380.
TEST_F(Stage2ClassesTest, TheBigEyesOpenAWheelAndLeaveAfterIt) {
    // The spokes share a full turn evenly: 360 / 3 = 120 degrees apart, or 360 / 5 = 72 on HARD.
    // The first offset, 0, belongs to the main laser.
    const struct {
        int32_t difficulty;
        std::vector<double> offsets;
    } wheels[] = {{0, {0, 120, 240}}, {1, {0, 120, 240}}, {2, {0, 72, 144, 216, 288}}};
    const Qor::LaserImageSet& mainImages = Qor::ShotImageBank::GetInstance().GetLaser(3);
    const Qor::LaserImageSet& spokeImages = Qor::ShotImageBank::GetInstance().GetLaser(4);
    for (const auto& w : wheels) {
        for (const bool fourth : {false, true}) {
            SCOPED_TRACE(std::to_string(w.difficulty) + (fourth ? " WingEye4" : " WingEye3"));
            start(w.difficulty);
            // The test owns the eye, while its lasers belong to the run, which is not stepped
            // here. The cast gives both branches one common pointer type, which the conditional
            // operator needs.
            std::unique_ptr<S2::BigEye> eye(fourth ? static_cast<S2::BigEye*>(new S2::WingEye4)
                                                   : new S2::WingEye3);
            age(*eye, 59);
            EXPECT_TRUE(run->enemyShots.empty());
            age(*eye, 60);
            EXPECT_NEAR(eye->y, 221, 1e-3);
            EXPECT_EQ(eye->x, 270);
            EXPECT_TRUE(eye->slowFlap);
            const std::vector<S2::WELaser2*> lasers = all<S2::WELaser2>(run->enemyShots);
            ASSERT_EQ(lasers.size(), w.offsets.size());
            ASSERT_TRUE(eye->mainLaser);
            // The eye reaches its main laser through a link object, and that link must name the
            // first laser made.
            EXPECT_EQ(eye->mainLaser->laser, lasers[0]);
            for (size_t i = 0; i < lasers.size(); ++i) {
                EXPECT_NEAR(degreesOf(lasers[i]->offset), w.offsets[i], 1e-3) << i;
                EXPECT_EQ(lasers[i]->capImage.Get(),
                          (i == 0 ? mainImages : spokeImages).capImage.Get());
                EXPECT_EQ(lasers[i]->width, 30);
                EXPECT_EQ(lasers[i]->length, 400);
                EXPECT_EQ(lasers[i]->warningFrames, 90);
                EXPECT_NEAR(std::hypot(lasers[i]->baseX - 270, lasers[i]->baseY - 221), 30, 1e-3);
            }
            // One step after the wheel opens, the eye has stopped looking at the player and copies
            // the main laser's heading.
            age(*eye, 61);
            EXPECT_FALSE(eye->lookAtPlayer);
            EXPECT_EQ(eye->lookDirection.cos, lasers[0]->heading.cos);
            const int32_t leaves = fourth ? 380 : 360;
            // The eye still hangs motionless one step before it leaves. In the leaving step it
            // gets its downward speed, looks at the player again and ends the slow flapping.
            age(*eye, leaves - 1);
            EXPECT_EQ(eye->vy, 0.0f);
            age(*eye, leaves);
            EXPECT_EQ(eye->vy, fourth ? 1.8f : 2.0f);
            EXPECT_TRUE(eye->offFieldRemoval);
            EXPECT_TRUE(eye->lookAtPlayer);
            EXPECT_FALSE(eye->slowFlap);
        }
    }
}

// Nine fans of ten kind-150 bullets behind a 20-step delay, 20 pixels out, at the listed ages.
TEST_F(Stage2ClassesTest, TheHardBigEyeFiresFanRingsAtItsDifficultysAges) {
    // based lists the ages of the rings whose first bullet heads at 20 degrees. They are every
    // second ring, starting with the first on EASY and with the second on the other two.
    const struct {
        int32_t difficulty;
        std::vector<int32_t> ages, based;
        float speed;
    } cases[] = {
        {0, {150, 200, 250, 300}, {150, 250}, 1.8f},
        {1, {160, 200, 240, 280, 320}, {200, 280}, 1.8f},
        {2, {150, 175, 200, 225, 250, 275, 300}, {175, 225, 275}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        start(c.difficulty);
        S2::WingEye4 eye;
        std::vector<int32_t> ages, based;
        while (eye.frame < 330) {
            const size_t before = delayed(*run).size();
            eye.Update();
            const std::vector<Qor::DelayEffect*> now = delayed(*run);
            if (now.size() == before) continue;
            ages.push_back(eye.frame);
            // Nine fans of ten bullets make 90.
            ASSERT_EQ(now.size() - before, 90u);
            auto* first = static_cast<Qor::AngleShot*>(now[before]->shot);
            auto* last = static_cast<Qor::AngleShot*>(now.back()->shot);
            EXPECT_EQ(first->bulletKind, 150);
            EXPECT_EQ(now[before]->frames, 20);
            EXPECT_FLOAT_EQ(first->speed, c.speed);
            EXPECT_NEAR(std::hypot(first->x - eye.x, first->y - eye.y), 20, 1e-3);
            const double base = degreesOf(first->heading);
            // The ninth fan starts 8 × 40 = 320 degrees after the first, and its tenth bullet lies
            // 18 degrees further on. That makes 338, which turnBetween folds to −22.
            EXPECT_NEAR(turnBetween(degreesOf(last->heading), base), 320 + 18 - 360, 1e-3);
            if (std::abs(base - 20) < 1e-3) based.push_back(eye.frame);
        }
        EXPECT_EQ(ages, c.ages);
        EXPECT_EQ(based, c.based);
    }
}

// The laser turns its aim by 0.5, 0.7 or 0.9 degrees toward the player: not at all while the
// player is within the band ahead, backward with the player straight behind (an aim off the
// axes: its sine of 180 degrees is exactly 0).
TEST_F(Stage2ClassesTest, TheWheelLaserTurnsTowardThePlayerOutsideTheBand) {
    // The player stands at the first point when the laser is made and at the second when it
    // updates. sign is the expected turn in units of the difficulty's step, with plus raising the
    // angle. Moving 2 pixels aside at a depth of 279 shifts the direction by about 0.41 degrees,
    // less than the smallest turn of 0.5, so the aim stays.
    const struct {
        const char* name;
        float fromX, fromY, toX, toY;
        int32_t sign;
    } cases[] = {
        {"still ahead", 270, 500, 270, 500, 0},
        {"within the band", 270, 500, 272, 500, 0},
        {"clockwise of the aim", 270, 500, 200, 500, 1},
        {"anticlockwise of the aim", 270, 500, 340, 500, -1},
        {"straight behind", 370, 321, 170, 121, -1},
    };
    for (const int32_t difficulty : {0, 1, 2}) {
        start(difficulty);
        const double t = difficulty == 0 ? 0.5 : difficulty == 1 ? 0.7 : 0.9;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(difficulty));
            TestEnemy owner("eye", 600, 270, 221);
            run->player->x = c.fromX;
            run->player->y = c.fromY;
            // The constructor takes its aim from the player's position at that moment, so the
            // player has to be placed first. The 120 degrees are this spoke's offset from the aim.
            S2::WELaser2 laser(owner.GetEnemyInfo(), Qor::Angle(120.0f), 4);
            const double aim = std::atan2(c.fromY - 221.0, c.fromX - 270.0) / kDegree;
            EXPECT_NEAR(turnBetween(degreesOf(laser.aim), aim), 0, 1e-4);
            const float baseX = laser.baseX;
            const float baseY = laser.baseY;
            run->player->x = c.toX;
            run->player->y = c.toY;
            laser.Update();
            EXPECT_NEAR(turnBetween(degreesOf(laser.aim), aim), c.sign * t, 1e-4);
            // Without a turn the base must stay exactly equal, not just close, so a still wheel
            // does not drift by rounding.
            if (c.sign == 0) {
                EXPECT_EQ(laser.baseX, baseX);
                EXPECT_EQ(laser.baseY, baseY);
            }
            // On NORMAL, an aim of 90 turned by 0.7 plus the offset 120 gives 210.7 degrees. The
            // base then lies 30 pixels out, near (244.2, 205.7), and the laser's centre another
            // 200 along the same line.
            const double spoke = (aim + c.sign * t + 120) * kDegree;
            EXPECT_NEAR(laser.baseX, 270 + 30 * std::cos(spoke), 1e-3);
            EXPECT_NEAR(laser.baseY, 221 + 30 * std::sin(spoke), 1e-3);
            EXPECT_NEAR(laser.x, laser.baseX + 200 * std::cos(spoke), 1e-3);
            EXPECT_NEAR(turnBetween(degreesOf(laser.heading), spoke / kDegree), 0, 1e-3);
        }
    }
}

// The wheel in play: harmless until its age 90 (one sound for the whole wheel), erased the
// step after its shot-down eye is deleted, where it stands; at age 300 otherwise.
TEST_F(Stage2ClassesTest, TheWheelEndsWithItsEyeOrAtAge300) {
    for (const bool shotDown : {true, false}) {
        SCOPED_TRACE(shotDown ? "eye shot down" : "eye alive");
        start(2);
        auto* eye = new S2::WingEye3;
        run->AddEnemy(eye);
        // The wheel opens in the eye's step 60 and its lasers reach age 1 in that same step, so a
        // laser's age is the step number less 59. Step 148 is age 89, and the next is 90.
        step(148);
        std::vector<S2::WELaser2*> lasers = all<S2::WELaser2>(run->enemyShots);
        ASSERT_EQ(lasers.size(), 5u);
        for (S2::WELaser2* laser : lasers)
            EXPECT_FALSE(laser->GetHitShape()) << "age 89";
        // Emptied just before the lasers turn harmful, so the count below covers that single step;
        // five lasers must add one sound between them.
        ScreenTesting::Sounds().clear();
        step();
        for (S2::WELaser2* laser : lasers)
            EXPECT_TRUE(laser->GetHitShape()) << "age 90";
        EXPECT_EQ(std::count(ScreenTesting::Sounds().begin(), ScreenTesting::Sounds().end(),
                             "sound/shot10.wav"),
                  1);
        if (!shotDown) {
            // Goes from laser age 90 to 299. The step to 300 is the eye's 359th, one before it
            // starts to leave, so the eye can still be read afterwards.
            step(299 - 90);
            EXPECT_EQ(all<S2::WELaser2>(run->enemyShots).size(), 5u) << "age 299";
            step();
            EXPECT_TRUE(all<S2::WELaser2>(run->enemyShots).empty()) << "age 300";
            // The link object survives the laser and holds a null pointer, rather than the address
            // of a deleted laser.
            EXPECT_TRUE(eye->mainLaser && !eye->mainLaser->laser);
            continue;
        }
        step(11);
        // From here the old lasers vector is not used again. The list is searched afresh, since
        // the second step after this deletes what the vector points to.
        eye->Damage(600);
        EXPECT_EQ(dropped(*run), 15u);
        step();
        ASSERT_EQ(all<S2::WELaser2>(run->enemyShots).size(), 5u) << "the eye's last step";
        step();
        EXPECT_TRUE(all<S2::WELaser2>(run->enemyShots).empty());
    }
}

// A clear of every shot while the wheel is up: the eye reads the emptied link and leaves on
// time; nothing reads the deleted laser.
TEST_F(Stage2ClassesTest, AClearOfAllShotsEmptiesTheEyesLinkToItsMainLaser) {
    for (const bool fourth : {false, true}) {
        SCOPED_TRACE(fourth ? "WingEye4" : "WingEye3");
        start(2);
        S2::BigEye* eye = fourth ? static_cast<S2::BigEye*>(new S2::WingEye4) : new S2::WingEye3;
        run->AddEnemy(eye);
        // At step 100 the lasers are at age 41, still inside their 90 warning steps, so the clear
        // has to reach harmless lasers too.
        step(100);
        ASSERT_TRUE(eye->mainLaser && eye->mainLaser->laser);
        run->ClearEnemyShots(true, true);
        // The link must be empty at once, before the next step removes the lasers, because the eye
        // may read it during that step.
        EXPECT_FALSE(eye->mainLaser->laser) << "emptied by the erase";
        step();
        EXPECT_TRUE(all<S2::WELaser2>(run->enemyShots).empty());
        const int32_t leaves = fourth ? 380 : 360;
        // The eye is at age 101 after the 100 steps and the one since. Another 258 bring WingEye3
        // to 359, or 278 bring WingEye4 to 379, one step short of leaving.
        step(leaves - 1 - 101);
        EXPECT_EQ(eye->vy, 0.0f);
        step();
        EXPECT_EQ(eye->vy, fourth ? 1.8f : 2.0f);
    }
}

} // namespace
