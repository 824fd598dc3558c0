// The final boss's sixth phase: the bullet that sends one bullet back at age 110, and the one
// that bursts at age 50 into a ring with a gap.
#include "game/bosses/boss3/Boss3_6.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;
namespace B6 = Qor::Boss3_6Classes;

class Boss3_6Test : public QuietField {};

TEST_F(Boss3_6Test, TheDivShotSendsOneDivShot2BackAtAge110) {
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased" : "alive");
        start(0);
        B6::DivShot shot(Qor::Angle(30.0f), 270.0f, 120.0f);
        EXPECT_EQ(shot.bulletKind, 74);
        EXPECT_FLOAT_EQ(std::hypot(shot.vx, shot.vy), 2.5f);
        age(shot, 109);
        EXPECT_TRUE(ShotsOf<B6::DivShot2>(*run).empty());
        if (erased) shot.Erase();
        age(shot, 110);
        const auto back = ShotsOf<B6::DivShot2>(*run);
        ASSERT_EQ(back.size(), erased ? 0u : 1u);
        if (!erased) {
            EXPECT_EQ(back[0]->x, shot.x);
            EXPECT_EQ(back[0]->y, shot.y);
        }
        age(shot, 300);
        EXPECT_EQ(ShotsOf<B6::DivShot2>(*run).size(), back.size()) << "once";
        if (erased) continue;
        EXPECT_EQ(back[0]->bulletKind, 68);
        EXPECT_EQ(back[0]->frame, 0);
        EXPECT_NEAR(DegreesOf(back[0]->heading), 240.0f, 1e-4f);
        EXPECT_NEAR(DegreesOf(Qor::Angle(back[0]->vx, back[0]->vy, false)), 240.0f, 1e-4f);
        EXPECT_FLOAT_EQ(std::hypot(back[0]->vx, back[0]->vy), 2.5f);
    }
}

// d + 3 pending shots of kind 75 over d + 4 places, the last place empty, turned by 1.5 F.
TEST_F(Boss3_6Test, TheDivShot2BurstsOnceAtAge50IntoARingWithAGap) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        start(d);
        run->frame = 1219;
        B6::DivShot2 shot(Qor::Angle(100.0f), 270.0f, 300.0f);
        age(shot, 49);
        EXPECT_TRUE(Pending(*run).empty());
        age(shot, 50);
        const auto ring = Pending(*run);
        ASSERT_EQ(ring.size(), size_t(d + 3));
        for (size_t k = 0; k < ring.size(); ++k) {
            auto* pending = static_cast<Qor::AngleShot*>(ring[k]->shot);
            EXPECT_EQ(pending->bulletKind, 75);
            EXPECT_EQ(ring[k]->frames, 10);
            EXPECT_EQ(pending->speed, 1.5f);
            EXPECT_EQ(pending->x, shot.x);
            EXPECT_NEAR(Turn(360.0f * float(k) / float(d + 4) + 1.5f * 1219.0f,
                             DegreesOf(pending->heading)),
                        0.0f, 1e-3f);
        }
        age(shot, 200);
        EXPECT_EQ(Pending(*run).size(), ring.size()) << "once";
    }
    start(2);
    B6::DivShot2 cleared(Qor::Angle(100.0f), 270.0f, 300.0f);
    age(cleared, 49);
    cleared.Erase();
    age(cleared, 51);
    EXPECT_TRUE(Pending(*run).empty());
}

constexpr char kDivShot[] = "Qor::Boss3_6Classes::DivShot";
constexpr char kDivShot2[] = "Qor::Boss3_6Classes::DivShot2";

// d + 5 bullets every 5 steps over d + 4 directions from 90 r, the last on the first's heading;
// each ring turned 5.1 further. The ring of step 61 sends its DivShot2s back in step 170; they
// burst in 219 into d + 3 pending shots of kind 75, turned by 1.5 F, which enter play in 228.
TEST(Boss3_6PhaseTest, RingsSendBulletsBackThatBurstIntoRingsWithAGap) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_6", PhaseOptions{.difficulty = d});
        runner.Game().frame = 1000;
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({0.0f});
        ASSERT_TRUE(runner.RunTo(228));
        EXPECT_EQ(runner.At(61).draws, 1);
        const size_t n = size_t(d + 5);
        const std::vector<Spawn> ring = runner.SpawnsAt(61, kDivShot);
        ASSERT_EQ(ring.size(), n);
        for (size_t k = 0; k < n; ++k)
            EXPECT_NEAR(Turn(360.0f * float(k) / float(d + 4), ring[k].heading), 0.0f, 1e-3f);
        EXPECT_NEAR(Turn(ring[0].heading, ring[n - 1].heading), 0.0f, 1e-3f);
        const std::vector<Spawn> next = runner.SpawnsAt(66, kDivShot);
        ASSERT_EQ(next.size(), n);
        EXPECT_NEAR(Turn(ring[0].heading, next[0].heading), 5.1f, 1e-3f);
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot02.wav").front(), 61);

        const std::vector<Spawn> back = runner.SpawnsAt(170, kDivShot2);
        ASSERT_FALSE(back.empty());
        for (const Spawn& b : back) {
            EXPECT_EQ(b.kind, 68);
            bool fromRing = false;
            for (const Spawn& r : ring)
                fromRing |= std::abs(Turn(r.heading + 210.0f, b.heading)) < 1e-3f;
            EXPECT_TRUE(fromRing) << b.heading;
        }
        EXPECT_TRUE(runner.SpawnsAt(169, kDivShot2).empty());
        const std::vector<Spawn> burst = runner.SpawnsAt(219, "", true);
        ASSERT_EQ(burst.size(), back.size() * size_t(d + 3));
        for (size_t k = 0; k < burst.size(); ++k) {
            const float place = 360.0f * float(k % size_t(d + 3)) / float(d + 4);
            EXPECT_NEAR(Turn(place + 1.5f * 1219.0f, burst[k].heading), 0.0f, 1e-2f) << k;
            EXPECT_EQ(burst[k].kind, 75);
            EXPECT_EQ(burst[k].delay, 10);
            EXPECT_EQ(burst[k].speed, 1.5f);
        }
        const std::vector<Spawn> released = runner.SpawnsAt(228, "Qor::AngleShot");
        EXPECT_EQ(OfKind(released, 75).size(), burst.size());
    }
}

// EASY with r = 1 turns the ring by 90: the bullet flying up leaves the field at age 70 and
// sends nothing back, the other four do; one erased just before its age-110 step sends none.
TEST(Boss3_6PhaseTest, OnlyBulletsStillAliveAtAge110SendOneBack) {
    using Qor::Boss3_6Classes::DivShot;
    const auto aged = [](PhaseRunner& runner, int32_t age) {
        std::vector<DivShot*> found;
        for (DivShot* shot : ShotsOf<DivShot>(runner.Game()))
            if (shot->frame == age) found.push_back(shot);
        return found;
    };
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "one erased" : "none erased");
        PhaseRunner runner("Boss3_6");
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({1.0f});
        ASSERT_TRUE(runner.RunTo(129));
        ASSERT_EQ(aged(runner, 69).size(), 5u);
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(aged(runner, 70).size(), 4u) << "the one flying up is gone";
        ASSERT_TRUE(runner.RunTo(169));
        if (erase) aged(runner, 109).front()->Erase();
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(runner.SpawnsAt(170, kDivShot2).size(), erase ? 3u : 4u);
    }
}

} // namespace
