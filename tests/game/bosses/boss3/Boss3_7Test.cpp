// The final boss's seventh phase: the ring bullet that lays a mine every 45 steps of its age up to
// 300, and the mine that fires three shots at the player at age 60 and is gone.
#include "game/bosses/boss3/Boss3_7.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/engine/Player.h"
#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Point;
using PhaseTesting::Spawn;
namespace B7 = Qor::Boss3_7Classes;

class Boss3_7Test : public QuietField {};

TEST_F(Boss3_7Test, TheRingBulletLaysAMineEvery45StepsOfAgeUpTo300) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased at age 100" : "alive");
        start(1);
        B7::DivShot shot(Qor::Angle(0.0f), -40.0f, 300.0f);
        EXPECT_EQ(shot.bulletKind, 58);
        EXPECT_EQ(DegreesOf(shot.heading), 0.0f);
        std::vector<int32_t> laid;
        while (shot.frame < 400) {
            if (erased && shot.frame == 100) shot.Erase();
            const size_t before = ShotsOf<B7::DriShot>(*run).size();
            shot.Update();
            const auto mines = ShotsOf<B7::DriShot>(*run);
            if (mines.size() == before) continue;
            laid.push_back(shot.frame);
            EXPECT_EQ(mines.back()->x, shot.x);
            EXPECT_EQ(mines.back()->vx, 0.0f);
            EXPECT_EQ(mines.back()->bulletKind, 38);
        }
        const std::vector<int32_t> expected =
            erased ? std::vector<int32_t>{45, 90}
                   : std::vector<int32_t>{45, 90, 135, 180, 225, 270};
        EXPECT_EQ(laid, expected);
    }
}

TEST_F(Boss3_7Test, TheMineFiresThreeShotsAtThePlayerAtAge60AndIsGone) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased at age 59" : "alive");
        start(0);
        run->player->x = 100.0f;
        run->player->y = 300.0f;
        B7::DriShot mine(100.0f, 200.0f);
        age(mine, 59);
        EXPECT_TRUE(Pending(*run).empty());
        EXPECT_TRUE(mine.alive);
        if (erased) mine.Erase();
        age(mine, 60);
        EXPECT_FALSE(mine.alive);
        const auto shots = Pending(*run);
        ASSERT_EQ(shots.size(), erased ? 0u : 3u);
        for (size_t k = 0; k < shots.size(); ++k) {
            auto* pending = static_cast<Qor::AngleShot*>(shots[k]->shot);
            EXPECT_EQ(pending->bulletKind, 38);
            EXPECT_EQ(pending->speed, 1.2f);
            EXPECT_EQ(shots[k]->frames, 12);
            EXPECT_NEAR(DegreesOf(pending->heading), 90.0f + 120.0f * float(k), 1e-4f);
        }
    }
}

constexpr char kLayer[] = "Qor::Boss3_7Classes::DivShot";
constexpr char kMine[] = "Qor::Boss3_7Classes::DriShot";

// Built where its predecessor died, the boss glides home for 70 steps in single precision, so it
// stands a hair off (338.2, 150); it can be hit from step 61 while it still moves.
TEST(Boss3_7PhaseTest, GlidesHomeForTenStepsPastTheOpening) {
    PhaseRunner runner("Boss3_6");
    ASSERT_TRUE(runner.RunTo(60));
    runner.Boss()->x = 100.0f;
    runner.Boss()->y = 200.0f;
    runner.Kill(runner.Boss()->hp);
    ASSERT_TRUE(runner.Step());
    ASSERT_EQ(runner.SceneName(), "Boss3_7");
    ASSERT_TRUE(runner.RunTo(61 + 71));
    EXPECT_EQ(runner.At(61 + 70).x, 338.199677f);
    EXPECT_EQ(runner.At(61 + 70).y, 149.999985f);
    EXPECT_EQ(runner.Boss()->vx, 0.0f);
    EXPECT_EQ(runner.Boss()->vy, 0.0f);
    EXPECT_TRUE(runner.At(61 + 60).invincible);
    for (int32_t s = 61 + 61; s <= 61 + 70; ++s) {
        EXPECT_FALSE(runner.At(s).invincible) << s;
        EXPECT_NE(runner.At(s).x, runner.At(s - 1).x) << s;
    }
    EXPECT_EQ(runner.At(61 + 71).x, runner.At(61 + 70).x);
}

// Every 140 steps: the ring of 3d + 15 mine layers 14 steps into the cycle, drawn at 0 degrees
// and flying out at 1; two steps later six groups of d + 5 pairs, at aim + 60m + 15 ± 2i and
// 1.7 - 0.1i; then the move in the cycle's last pass.
TEST(Boss3_7PhaseTest, ACycleIsARingOfMineLayersThenSixDoubleFans) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_7", PhaseOptions{.difficulty = d, .pin = Point{338.2f, 450.0f}});
        ASSERT_TRUE(runner.RunTo(217));
        const size_t n = size_t(3 * d + 15);
        const std::vector<Spawn> ring = runner.SpawnsAt(75, kLayer);
        ASSERT_EQ(ring.size(), n);
        for (size_t k = 0; k < n; ++k) {
            const float travel = 360.0f * float(k) / float(n);
            EXPECT_EQ(ring[k].heading, 0.0f);
            EXPECT_NEAR(
                Turn(travel, std::atan2(ring[k].added.vy, ring[k].added.vx) * 180.0f / Qor::kPi),
                0.0f, 1e-3f);
            EXPECT_NEAR(std::hypot(ring[k].added.vx, ring[k].added.vy), 1.0f, 1e-6f);
        }
        const std::vector<Spawn> fans = runner.SpawnsAt(77, "Qor::AngleShot");
        ASSERT_EQ(fans.size(), 12 * size_t(d + 5));
        const PhaseTesting::StepRecord& boss = runner.At(76);
        const float aim = std::atan2(450.0f - boss.y, 338.2f - boss.x) * 180.0f / Qor::kPi;
        for (size_t k = 0; k < fans.size(); ++k) {
            const float m = float(k / size_t(2 * (d + 5)));
            const float i = float((k / 2) % size_t(d + 5));
            const float side = k % 2 == 0 ? 2.0f : -2.0f;
            EXPECT_NEAR(Turn(aim + 60.0f * m + 15.0f + side * i, fans[k].heading), 0.0f, 1e-3f)
                << k;
            EXPECT_EQ(fans[k].speed, 1.7f - 0.1f * i) << k;
            EXPECT_EQ(fans[k].kind, 158);
        }
        EXPECT_EQ(runner.SpawnsAt(215, kLayer).size(), n);
        EXPECT_EQ(runner.SpawnsAt(217, "Qor::AngleShot").size(), fans.size());
        const std::vector<int32_t> heard = runner.scene.StepsHeard("sound/shot03.wav");
        EXPECT_EQ(heard, (std::vector<int32_t>{75, 215}));
    }
}

// The last pass of the cycle: over the player (0 to 30 right of it, in 90 steps), then to a
// random x (65.2 to 474.8, worked in double precision, in 80); the boss's y never changes.
TEST(Boss3_7PhaseTest, MovesInTurnOverThePlayerAndToARandomX) {
    struct Case {
        float r;
        float over, random;
    };
    EXPECT_EQ(Qor::WideRandomX(1.0f), 474.799988f);
    EXPECT_NE(Qor::WideRandomX(1.0f), (0.1f + 0.8f * 1.0f) * 512.0f + 14.0f);
    for (const Case& c : {Case{0.0f, 230.0f, 65.2f}, Case{1.0f, 200.0f, 474.799988f}}) {
        SCOPED_TRACE(c.r);
        PhaseRunner runner("Boss3_7", PhaseOptions{.pin = Point{200.0f, 450.0f}});
        ASSERT_TRUE(runner.RunTo(198));
        runner.ForceDraws({c.r});
        ASSERT_TRUE(runner.RunTo(338));
        runner.ForceDraws({c.r});
        ASSERT_TRUE(runner.RunTo(339 + 80));
        EXPECT_EQ(runner.At(199).draws, 1);
        EXPECT_EQ(runner.At(339).draws, 1);
        EXPECT_NEAR(runner.At(199 + 89).x, c.over, 1e-3f);
        EXPECT_NEAR(runner.At(339 + 79).x, c.random, 1e-3f);
        for (int32_t s = 71; s <= 339 + 80; ++s)
            ASSERT_EQ(runner.At(s).y, runner.At(70).y) << s;
    }
}

// NORMAL: the layers lay a mine every 45 steps of their age until they leave the field: five
// from the one flying at 0 degrees (gone at age 252), six at 180, four at 260. The mines of
// step 119 fire in 178, behind a 12-step delay, also with every layer gone; a mine erased just
// before its age-60 step fires nothing.
TEST(Boss3_7PhaseTest, LayersLayMinesThatFireAtAge60) {
    PhaseRunner runner("Boss3_7", PhaseOptions{.difficulty = 1});
    ASSERT_TRUE(runner.RunTo(75));
    const float bx = runner.Boss()->x;
    const float by = runner.Boss()->y;
    ASSERT_TRUE(runner.RunTo(74 + 400));
    struct Layer {
        float heading;
        size_t mines;
    };
    for (const Layer& layer : {Layer{0.0f, 5}, Layer{180.0f, 6}, Layer{260.0f, 4}}) {
        size_t laid = 0;
        Qor::Angle travel(layer.heading);
        for (int32_t age = 45; age <= 300; age += 45) {
            for (const Spawn& mine : runner.SpawnsAt(74 + age, kMine))
                laid += std::abs(mine.added.x - (bx + float(age) * travel.GetCos())) < 0.01f &&
                        std::abs(mine.added.y - (by + float(age) * travel.GetSin())) < 0.01f;
        }
        EXPECT_EQ(laid, layer.mines) << layer.heading;
    }

    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "one mine erased" : "every mine");
        PhaseRunner mines("Boss3_7", PhaseOptions{.difficulty = 1});
        ASSERT_TRUE(mines.RunTo(119));
        ASSERT_EQ(mines.SpawnsAt(119, kMine).size(), 18u);
        for (auto* layerShot : ShotsOf<Qor::Boss3_7Classes::DivShot>(mines.Game()))
            layerShot->Erase();
        ASSERT_TRUE(mines.RunTo(177));
        if (erase) ShotsOf<Qor::Boss3_7Classes::DriShot>(mines.Game()).front()->Erase();
        ASSERT_TRUE(mines.RunTo(189));
        const size_t firing = erase ? 17 : 18;
        const std::vector<Spawn> pending = mines.SpawnsAt(178, "", true);
        ASSERT_EQ(pending.size(), 3 * firing);
        for (const Spawn& shot : pending) {
            EXPECT_EQ(shot.kind, 38);
            EXPECT_EQ(shot.delay, 12);
            EXPECT_EQ(shot.speed, 1.2f);
        }
        EXPECT_EQ(OfKind(mines.SpawnsAt(189, "Qor::AngleShot"), 38).size(), 3 * firing);
        EXPECT_TRUE(ShotsOf<Qor::Boss3_7Classes::DriShot>(mines.Game()).empty());
    }
}

} // namespace
