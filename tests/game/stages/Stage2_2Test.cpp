// Stage 2's second half on the scene runner: its timeline, and its eyes, ball, lasers and blood
// circles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/game/graphics/Graphics.h"
#include "game/bosses/boss2/Boss2_1.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/Stage2Classes.h"
#include "game/stages/Stage2_2.h"
#include "tests/framework/game/graphics/DrawRecorder.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using SceneTesting::Added;
using SceneTesting::RunOptions;
using SceneTesting::SceneRunner;
namespace S = Qor::Stage2_2Classes;

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr char kCircle[] = "Qor::Stage2_2Classes::BloodCircle";
constexpr char kEyeShot[] = "Qor::Stage2_2Classes::WEShot1";
constexpr char kBallLaser[] = "Qor::Stage2_2Classes::BallLaser1";

// The run's step in which the script, t steps after its start, spawns.
int32_t stepAt(int32_t t) {
    return t + 1;
}

template <class T> std::vector<T*> listed(const Qor::ObjectList<Qor::Shot>& shots) {
    std::vector<T*> found;
    for (Qor::Shot* shot : shots)
        if (auto* s = dynamic_cast<T*>(shot)) found.push_back(s);
    return found;
}

std::vector<Added> addedIn(const SceneRunner& runner, int32_t step, const std::string& type) {
    std::vector<Added> found;
    for (const Added& a : runner.AddedOf(type))
        if (a.step == step) found.push_back(a);
    return found;
}

// Degrees of a velocity, 0 to 360.
double headingOf(const Added& a) {
    const double d = std::atan2(double(a.vy), double(a.vx)) / kDegree;
    return d < 0.0 ? d + 360.0 : d;
}

// How far the turn from one heading to another is from an expected turn, in degrees.
double turnMiss(double from, double to, double expected) {
    return std::remainder(to - from - expected, 360.0);
}

// A scene that spawns nothing, so that a test's objects have the field to themselves.
class Quiet : public Qor::STGScene {
public:
    void Run() noexcept override {
        for (;;)
            Yield();
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

// A run of the scene on one difficulty, stepped once, so that objects built now belong to it.
struct Field {
    explicit Field(int32_t difficulty) : runner("Stage2_2", RunOptions{.difficulty = difficulty}) {
        EXPECT_TRUE(runner.Step());
    }
    Qor::GamePanel& Game() { return runner.Game(); }
    void StepTo(int32_t step) { ASSERT_TRUE(runner.RunTo(step)); }

    SceneRunner runner;
};

struct Spawn {
    int32_t t;
    std::string type;
    float x, y;
    int32_t hp;
    // A circle at the player: where it stands is checked elsewhere.
    bool atPlayer = false;
};

std::vector<Spawn> timeline(int32_t difficulty) {
    const std::string eye4 = "Qor::Stage2_2Classes::WingEye4";
    std::vector<Spawn> spawns = {{80, eye4, 270, -29, 600}};
    auto circle = [&](int32_t t, float x, float y) { spawns.push_back({t, kCircle, x, y, 0}); };
    auto atPlayer = [&](int32_t t) { spawns.push_back({t, kCircle, 0, 0, 0, true}); };
    if (difficulty == 2) {
        circle(600, 270, 140);
        circle(600, 90, 300);
        circle(600, 450, 300);
        circle(800, 270, 260);
        circle(820, 170, 140);
        circle(840, 370, 140);
        circle(860, 70, 300);
        circle(880, 470, 300);
        for (int32_t t : {1110, 1150, 1190, 1230})
            atPlayer(t);
    } else {
        circle(600, 270, 260);
        circle(800, 270, 140);
        circle(840, 90, 300);
        circle(880, 450, 300);
        for (int32_t t : {1110, 1160, 1210})
            atPlayer(t);
    }
    spawns.push_back({1460, "Qor::Stage2_2Classes::Ball2", 270, -29, 800});
    for (int32_t k = 0; k < 12; ++k) {
        spawns.push_back({1460 + 26 * k, "Qor::Stage2_2Classes::Fire1", 70, -29, 30});
        spawns.push_back({1460 + 26 * k, "Qor::Stage2_2Classes::Fire1", 470, -29, 30});
    }
    for (float x : {450.0f, 270.0f, 90.0f})
        spawns.push_back({2012, "Qor::Stage2_2Classes::WingEye1", x, -29, 200});
    spawns.push_back({2412, "Qor::Stage2_2Classes::WingEye3", 270, -29, 600});
    for (int32_t t : {2592, 2642, 2692})
        atPlayer(t);
    return spawns;
}

// Every enemy and blood circle of the script in order, on every difficulty, and the hand-over to
// the stage boss after 3142 steps of the script.
TEST(Stage2_2Test, TimelineSpawnsInOrderAndHandsOverAtT3142) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        SceneRunner runner("Stage2_2", RunOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(stepAt(3142) - 1));
        auto* scene = dynamic_cast<Qor::Stage2_2*>(runner.Game().scene);
        ASSERT_TRUE(scene);
        EXPECT_FALSE(scene->finished);
        ASSERT_TRUE(runner.Step());
        EXPECT_TRUE(dynamic_cast<Qor::Boss2_1*>(runner.Game().scene)) << "the boss after t 3142";

        std::vector<Added> seen;
        for (const Added& a : runner.added)
            if (a.list == "enemy" || a.type == kCircle) seen.push_back(a);
        const std::vector<Spawn> expected = timeline(d);
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Spawn& e = expected[i];
            SCOPED_TRACE(e.type + " at t " + std::to_string(e.t));
            EXPECT_EQ(seen[i].step, stepAt(e.t));
            EXPECT_EQ(seen[i].type, e.type);
            EXPECT_EQ(seen[i].hp, e.hp);
            if (e.atPlayer) continue;
            EXPECT_EQ(seen[i].x, e.x);
            EXPECT_EQ(seen[i].y, e.y);
        }
    }
}

// A circle at the player takes where the player stood in its spawn step and bursts there 59
// steps later, wherever the player has gone.
TEST(Stage2_2Test, CirclesAtThePlayerBurstWhereThePlayerWas) {
    SceneRunner runner("Stage2_2");
    ASSERT_TRUE(runner.RunTo(stepAt(1110) - 1));
    for (int32_t step = stepAt(1110); step <= stepAt(1210) + 59; ++step) {
        runner.Game().player->x = float(100 + step % 300);
        runner.Game().player->y = float(250 + step % 100);
        ASSERT_TRUE(runner.Step());
    }
    std::vector<Added> circles;
    for (const Added& a : runner.AddedOf(kCircle))
        if (a.step >= stepAt(1110)) circles.push_back(a);
    ASSERT_EQ(circles.size(), 3u);
    for (const Added& circle : circles) {
        SCOPED_TRACE("circle at step " + std::to_string(circle.step));
        EXPECT_EQ(circle.x, float(100 + circle.step % 300));
        EXPECT_EQ(circle.y, float(250 + circle.step % 100));
        const std::vector<Added> burst = addedIn(runner, circle.step + 59, "Qor::AngleShot");
        ASSERT_EQ(burst.size(), 80u);
        EXPECT_EQ(burst[0].x, circle.x);
        EXPECT_EQ(burst[0].y, circle.y);
        EXPECT_EQ(addedIn(runner, circle.step + 59, "Qor::Stage2_2Classes::BloodShot").size(), 50u);
    }
}

// On HARD each circle makes 250 bullets in the step it bursts; circles bursting together are
// heard once.
TEST(Stage2_2Test, CirclesBurstIntoTwoHundredFiftyEachOnHard) {
    Field field(2);
    for (float x : {100.0f, 270.0f, 440.0f})
        field.Game().AddEffect(new S::BloodCircle(x, 200.0f));
    field.StepTo(61);
    const std::vector<Added> shots = field.runner.AddedTo("shot");
    ASSERT_EQ(shots.size(), 750u);
    for (const Added& a : shots)
        EXPECT_EQ(a.step, 61);
    EXPECT_EQ(addedIn(field.runner, 61, "Qor::Stage2_2Classes::BloodShot").size(), 150u);
    EXPECT_EQ(field.runner.StepsHeard("sound/shot16.wav"), std::vector<int32_t>{61});
    EXPECT_TRUE(field.Game().effectLayers[0].empty()) << "erased in their burst";
}

// Six copies closing in additively; the context is left as it was found; nothing without the
// sheet.
TEST(Stage2_2Test, CircleCopiesCloseInOnTheCentre) {
    Field field(0);
    struct Case {
        int32_t age;
        uint32_t alpha;
        bool sheet;
    };
    for (const Case& c : {Case{1, 10, true}, Case{59, 200, true}, Case{1, 10, false}}) {
        SCOPED_TRACE("age " + std::to_string(c.age) + (c.sheet ? "" : " without the sheet"));
        S::BloodCircle circle(200.0f, 300.0f);
        if (!c.sheet) circle.image.Reset();
        for (int32_t i = 0; i < c.age; ++i)
            circle.Update();
        GraphicsTesting::DrawRecorder recorder;
        std::unique_ptr<Vesk::Game::Graphics2D> g(
            Vesk::Game::Graphics::GetInstance()->CreateGraphics2D());
        circle.Draw(g.get());
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(g->colour >> 24, 255u);
        g.reset();
        ASSERT_EQ(recorder.entries.size(), c.sheet ? 6u : 0u);
        const double distance = 2.0 * (60 - c.age);
        for (int32_t k = 0; k < int32_t(recorder.entries.size()); ++k) {
            const GraphicsTesting::DrawRecorder::Entry& e = recorder.entries[k];
            double cx = 0.0, cy = 0.0;
            for (const Vesk::Game::Vertex2D& v : e.vertices) {
                cx += v.x / double(e.vertices.size());
                cy += v.y / double(e.vertices.size());
            }
            const double phi = (3.0 * c.age + 60.0 * k) * kDegree;
            EXPECT_NEAR(cx + 0.5, 200.0 + distance * std::cos(phi), 1e-3) << k;
            EXPECT_NEAR(cy + 0.5, 300.0 + distance * std::sin(phi), 1e-3) << k;
            EXPECT_EQ(e.state.blend, Vesk::Game::kBlendAdditive);
            EXPECT_EQ(e.state.colour >> 24, c.alpha);
        }
    }
}

// The loop: each update's head is the loop's point of the age before, to age 90.
TEST(Stage2_2Test, BallLaserHeadFollowsItsLoop) {
    Field field(0);
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "not mirrored");
        const Qor::Angle heading(30.0f);
        std::unique_ptr<S::BallLaser1> laser(new S::BallLaser1(200.0f, 300.0f, heading, mirrored));
        const double c = std::cos(30.0 * kDegree), s = std::sin(30.0 * kDegree);
        const double sense = mirrored ? -1.0 : 1.0;
        for (int32_t age = 1; age <= 90; ++age) {
            laser->Update();
            if (age != 1 && age != 2 && age != 46 && age != 90) continue;
            const double theta = 2.0 * (age - 1) * kDegree;
            const double along = 140.0 * std::sin(theta);
            const double side = sense * 35.0 * std::sin(2.0 * theta);
            const Qor::CurvedLaser::Position& head = laser->points[laser->head];
            EXPECT_NEAR(head.x, 200.0 + along * c - side * s, 1e-4) << age;
            EXPECT_NEAR(head.y, 300.0 + along * s + side * c, 1e-4) << age;
        }
    }
}

// About at age 90, then curling away by 1 and from age 180 by 0.6 degrees a step at 3.7 pixels.
TEST(Stage2_2Test, BallLaserTurnsAboutThenCurls) {
    Field field(0);
    struct Case {
        bool mirrored;
        int32_t age;
        double degrees;
    };
    const Case cases[] = {{false, 90, 183.4}, {false, 179, 94.4}, {false, 200, 81.8},
                          {true, 90, -123.4}, {true, 179, -34.4}, {true, 200, -21.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mirrored ? "mirrored" : "not mirrored") + " at age " +
                     std::to_string(c.age));
        std::unique_ptr<S::BallLaser1> laser(
            new S::BallLaser1(200.0f, 300.0f, Qor::Angle(30.0f), c.mirrored));
        for (int32_t age = 1; age <= c.age; ++age)
            laser->Update();
        // A float sum of up to 110 turns.
        EXPECT_NEAR(laser->heading.GetCos(), std::cos(c.degrees * kDegree), 1e-4);
        EXPECT_NEAR(laser->heading.GetSin(), std::sin(c.degrees * kDegree), 1e-4);
        EXPECT_NEAR(laser->vx, 3.7 * std::cos(c.degrees * kDegree), 1e-4);
        EXPECT_NEAR(laser->vy, 3.7 * std::sin(c.degrees * kDegree), 1e-4);
    }
}

// A mirrored and an unmirrored laser of one heading are mirror images about that heading.
TEST(Stage2_2Test, MirroredBallLasersAreMirrorImages) {
    Field field(0);
    const double c = std::cos(75.0 * kDegree), s = std::sin(75.0 * kDegree);
    std::unique_ptr<S::BallLaser1> plain(
        new S::BallLaser1(270.0f, 171.0f, Qor::Angle(75.0f), false));
    std::unique_ptr<S::BallLaser1> mirror(
        new S::BallLaser1(270.0f, 171.0f, Qor::Angle(75.0f), true));
    for (int32_t age = 1; age <= 240; ++age) {
        plain->Update();
        mirror->Update();
        const Qor::CurvedLaser::Position& p = plain->points[plain->head];
        const Qor::CurvedLaser::Position& m = mirror->points[mirror->head];
        const double along = (p.x - 270.0) * c + (p.y - 171.0) * s;
        const double across = -(p.x - 270.0) * s + (p.y - 171.0) * c;
        // Rounding of two float paths of up to 240 moves.
        ASSERT_NEAR(m.x, 270.0 + along * c + across * s, 1e-2) << age;
        ASSERT_NEAR(m.y, 171.0 + along * s - across * c, 1e-2) << age;
    }
}

// The lasers survive a sparing clear and go with a clear of everything.
TEST(Stage2_2Test, BallLaserGoesOnlyWithAClearOfEverything) {
    Field field(0);
    auto* laser = new S::BallLaser1(270.0f, 171.0f, Qor::Angle(75.0f), false);
    field.Game().AddEnemyShot(laser);
    field.Game().ClearEnemyShots(true, false);
    EXPECT_TRUE(laser->alive);
    field.Game().ClearEnemyShots(false, true);
    EXPECT_FALSE(laser->alive);
}

// A curling bullet turns by exactly 79 degrees over its first 79 steps, then flies straight.
TEST(Stage2_2Test, EyeShotTurnsSeventyNineDegreesThenFliesStraight) {
    Field field(0);
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        std::unique_ptr<S::WEShot1> shot(new S::WEShot1(Qor::Angle(30.0f), clockwise, 270, 300));
        for (int32_t age = 1; age <= 79; ++age)
            shot->Update();
        const double turned = (shot->heading.GetRadians() - 30.0 * kDegree) / kDegree;
        EXPECT_NEAR(turned, clockwise ? 79.0 : -79.0, 1e-3);
        const float vx = shot->vx, vy = shot->vy, x = shot->x, y = shot->y;
        EXPECT_NEAR(std::hypot(vx, vy), 2.5, 1e-5);
        for (int32_t age = 80; age <= 100; ++age)
            shot->Update();
        EXPECT_EQ(shot->vx, vx);
        EXPECT_EQ(shot->vy, vy);
        EXPECT_NEAR(shot->x, x + 21.0f * vx, 1e-3);
        EXPECT_NEAR(shot->y, y + 21.0f * vy, 1e-3);
    }
}

// The winged eye's laser: harmless for 49 updates, gone at its age 160 (the eye's 219), or in
// the step after its eye was deleted, also while it warms up.
TEST(Stage2_2Test, EyeLaserEndsAtAge160OrAfterItsEye) {
    struct Case {
        const char* name;
        // The laser's age after which the eye is shot down; 0: never.
        int32_t killAfter;
        // The age in which the laser erases itself.
        int32_t endAge;
    };
    const Case cases[] = {
        {"left alone", 0, 160}, {"eye down in warm-up", 10, 12}, {"eye down later", 100, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field(0);
        auto* eye = new S::WingEye1(270.0f);
        field.Game().AddEnemy(eye);
        // The eye's first step is step 2, its age 60 step 61, the laser's age k step 60 + k.
        field.StepTo(61);
        std::vector<S::WELaser1*> lasers = listed<S::WELaser1>(field.Game().enemyShots);
        ASSERT_EQ(lasers.size(), 1u);
        S::WELaser1* laser = lasers[0];
        EXPECT_NEAR(laser->baseY, 221.0f, 1e-3);
        for (int32_t age = 1; age < c.endAge; ++age) {
            field.StepTo(60 + age);
            ASSERT_EQ(laser->frame, age);
            ASSERT_TRUE(laser->alive);
            EXPECT_EQ(bool(laser->GetHitShape()), age >= 50) << age;
            EXPECT_EQ(laser->baseX, 270.0f) << "it never follows the eye";
            if (age == c.killAfter) eye->Damage(10000);
        }
        field.StepTo(60 + c.endAge);
        EXPECT_TRUE(listed<S::WELaser1>(field.Game().enemyShots).empty());
    }
}

// Two draws when built; 2n curling bullets a volley, the two headings turning apart by 10
// degrees; shot down before age 60 it makes nothing.
TEST(Stage2_2Test, WingedEyeVolleys) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        Field field(d);
        const uint64_t before = field.Game().uniformDraws;
        auto* eye = new S::WingEye1(270.0f);
        EXPECT_EQ(field.Game().uniformDraws - before, 2u);
        field.Game().AddEnemy(eye);
        const int32_t n = d == 0 ? 4 : d == 1 ? 6 : 12;
        // The eye's age a is step a + 1.
        field.StepTo(81);
        const std::vector<Added> first = addedIn(field.runner, 81, kEyeShot);
        ASSERT_EQ(first.size(), size_t(2 * n));
        for (int32_t i = 0; i < n; ++i) {
            const double apart = 360.0 * i / n;
            EXPECT_NEAR(turnMiss(headingOf(first[0]), headingOf(first[2 * i]), apart), 0.0, 1e-3);
            EXPECT_NEAR(turnMiss(headingOf(first[1]), headingOf(first[2 * i + 1]), apart), 0.0,
                        1e-3);
        }
        field.StepTo(91);
        const std::vector<Added> second = addedIn(field.runner, 91, kEyeShot);
        ASSERT_EQ(second.size(), size_t(2 * n));
        EXPECT_NEAR(turnMiss(headingOf(first[0]), headingOf(second[0]), -10.0), 0.0, 1e-3);
        EXPECT_NEAR(turnMiss(headingOf(first[1]), headingOf(second[1]), 10.0), 0.0, 1e-3);
        field.StepTo(141);
        EXPECT_EQ(field.runner.AddedOf(kEyeShot).size(), size_t(14 * n));
    }
    Field field(2);
    auto* eye = new S::WingEye1(270.0f);
    field.Game().AddEnemy(eye);
    field.StepTo(59);
    eye->Damage(10000);
    field.StepTo(200);
    EXPECT_TRUE(field.runner.AddedOf("Qor::Stage2_2Classes::WELaser1").empty());
    EXPECT_TRUE(field.runner.AddedOf(kEyeShot).empty());
}

// The wings restart at ages 60 and 220 only from a negative phase, which nothing in play sets:
// the eye draws nothing then unless forced.
TEST(Stage2_2Test, WingedEyeRestartsItsWingsOnlyFromANegativePhase) {
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "phase forced negative" : "phase as drawn");
        Field field(0);
        PlayTesting::UseScene(field.Game(), new Quiet);
        auto* eye = new S::WingEye1(270.0f);
        field.Game().AddEnemy(eye);
        for (int32_t age : {60, 220}) {
            field.StepTo(age);
            if (negative) eye->wingPhase = -1;
            const uint64_t before = field.Game().uniformDraws;
            field.StepTo(age + 1);
            EXPECT_EQ(field.Game().uniformDraws - before, negative ? 1u : 0u) << age;
            EXPECT_GE(eye->wingPhase, 0) << age;
        }
    }
}

// Shot down before age 50 the ball fires nothing; its lasers fly on after it dies.
TEST(Stage2_2Test, BallLasersOnlyFromALivingBallAndOutliveIt) {
    {
        Field field(0);
        auto* ball = new S::Ball2;
        field.Game().AddEnemy(ball);
        field.StepTo(49);
        ball->Damage(10000);
        field.StepTo(300);
        EXPECT_TRUE(field.runner.AddedOf(kBallLaser).empty());
    }
    Field field(0);
    auto* ball = new S::Ball2;
    field.Game().AddEnemy(ball);
    field.StepTo(51);
    ASSERT_EQ(field.runner.AddedOf(kBallLaser).size(), 16u);
    const S::BallLaser1* first = listed<S::BallLaser1>(field.Game().enemyShots)[0];
    EXPECT_EQ(first->originX, 270.0f);
    EXPECT_NEAR(first->originY, 171.0f, 1e-3);
    ball->Damage(10000);
    field.StepTo(71);
    const std::vector<S::BallLaser1*> flying = listed<S::BallLaser1>(field.Game().enemyShots);
    ASSERT_EQ(flying.size(), 16u);
    for (const S::BallLaser1* laser : flying)
        EXPECT_TRUE(laser->alive);
}

// The run's state after each step with one object added after the first, the two halves'
// namespaces read as one; and every sound by step.
struct TwinLog {
    // Each step's state log, hashed.
    std::vector<size_t> steps;
    std::vector<std::string> sounds;
};

std::string oneNamespace(std::string text) {
    for (const std::string name : {"15Stage2_2Classes", "13Stage2Classes"})
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), "@");
    return text;
}

TwinLog runWith(void (*add)(Qor::GamePanel& game), int32_t steps) {
    SceneRunner runner("Stage2_2", RunOptions{.difficulty = 2});
    EXPECT_TRUE(runner.Step());
    PlayTesting::UseScene(runner.Game(), new Quiet);
    add(runner.Game());
    TwinLog log;
    for (int32_t step = 2; step <= steps; ++step) {
        EXPECT_TRUE(runner.Step());
        std::string state;
        Qor::HashState(runner.Game(), &state);
        log.steps.push_back(std::hash<std::string>()(oneNamespace(state)));
    }
    for (const SceneTesting::Heard& h : runner.heard)
        log.sounds.push_back(std::to_string(h.step) + " " + h.name);
    return log;
}

template <class Enemy> void addEnemy(Qor::GamePanel& game) {
    game.AddEnemy(new Enemy);
}

template <class Fire> void addFire(Qor::GamePanel& game) {
    game.AddEnemy(new Fire(270.0f, -29.0f));
}

template <class Blood> void addBlood(Qor::GamePanel& game) {
    Qor::Angle heading(30.0f);
    game.AddEnemyShot(new Blood(heading, 4.0f, 270.0f, 300.0f));
}

// Each class this half shares with the first moves, draws, spawns and sounds step for step as
// its namesake there, on one seed; the big eyes make this half's lasers.
TEST(Stage2_2Test, LookAlikesPlayAsTheirNamesakes) {
    namespace F = Qor::Stage2Classes;
    struct Case {
        const char* name;
        void (*first)(Qor::GamePanel&);
        void (*second)(Qor::GamePanel&);
        int32_t steps;
    };
    const Case cases[] = {
        {"WingEye3", addEnemy<F::WingEye3>, addEnemy<S::WingEye3>, 400},
        {"WingEye4", addEnemy<F::WingEye4>, addEnemy<S::WingEye4>, 420},
        {"Fire1", addFire<F::Fire1>, addFire<S::Fire1>, 200},
        {"BloodShot", addBlood<F::BloodShot>, addBlood<S::BloodShot>, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TwinLog first = runWith(c.first, c.steps);
        const TwinLog second = runWith(c.second, c.steps);
        ASSERT_EQ(first.steps.size(), second.steps.size());
        for (size_t i = 0; i < first.steps.size(); ++i)
            ASSERT_EQ(first.steps[i], second.steps[i]) << "step " << i + 2;
        EXPECT_EQ(first.sounds, second.sounds);
        EXPECT_NE(first.steps.front(), first.steps.back());
    }
}

// The play screen destroyed with the second volley of looping lasers in flight leaves nothing
// behind (the leak checker runs at exit).
TEST(Stage2_2Test, ClosingWithLasersInFlight) {
    SceneRunner runner("Stage2_2");
    ASSERT_TRUE(runner.RunTo(stepAt(1750)));
    int32_t secondVolley = 0;
    for (const S::BallLaser1* laser : listed<S::BallLaser1>(runner.Game().enemyShots))
        secondVolley += laser->frame == 52;
    EXPECT_EQ(secondVolley, 16);
    runner.Close();
}

} // namespace
