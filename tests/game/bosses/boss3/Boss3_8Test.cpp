// The final boss's eighth phase: the charge that stops for good within 5 pixels of the field's
// border and shoots back, turned 150 degrees, at age 200.
#include "game/bosses/boss3/Boss3_8.h"

#include <gtest/gtest.h>

#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
using PhaseTesting::PhaseOptions;
using PhaseTesting::PhaseRunner;
using PhaseTesting::Spawn;
namespace B8 = Qor::Boss3_8Classes;

class Boss3_8Test : public QuietField {};

TEST_F(Boss3_8Test, AChargeStopsAtTheBorderAndShootsBackAtAge200) {
    struct Case {
        float heading;
        int32_t stopsIn;
        float x, y;
    };
    const Case cases[] = {
        {0.0f, 126, 522.0f, 299.0f},
        {90.0f, 142, 270.0f, 583.0f},
        {180.0f, 126, 18.0f, 299.0f},
        {270.0f, 142, 270.0f, 15.0f},
    };
    for (const Case& c : cases) {
        for (const bool erased : {false, true}) {
            SCOPED_TRACE(std::to_string(c.heading) + (erased ? " erased at age 199" : ""));
            start(2);
            B8::chargeShot charge(Qor::Angle(c.heading), 270.0f, 299.0f, 1);
            EXPECT_EQ(charge.bulletKind, 74);
            EXPECT_FLOAT_EQ(std::hypot(charge.vx, charge.vy), 2.0f);
            age(charge, c.stopsIn - 1);
            EXPECT_FALSE(charge.vx == 0.0f && charge.vy == 0.0f);
            age(charge, c.stopsIn);
            EXPECT_EQ(charge.vx, 0.0f);
            EXPECT_EQ(charge.vy, 0.0f);
            EXPECT_FLOAT_EQ(charge.x, c.x);
            EXPECT_FLOAT_EQ(charge.y, c.y);
            age(charge, 199);
            EXPECT_TRUE(run->enemyShots.empty());
            if (erased) charge.Erase();
            age(charge, 200);
            EXPECT_FALSE(charge.alive);
            const auto back = ShotsOf<Qor::AngleShot>(*run);
            ASSERT_EQ(back.size(), erased ? 0u : 1u);
            if (erased) continue;
            EXPECT_FLOAT_EQ(back[0]->x, c.x);
            EXPECT_FLOAT_EQ(back[0]->y, c.y);
            EXPECT_EQ(back[0]->bulletKind, 74);
            EXPECT_EQ(back[0]->speed, 1.2f);
            EXPECT_NEAR(Turn(c.heading + 150.0f, DegreesOf(back[0]->heading)), 0.0f, 1e-3f);
        }
    }
}

constexpr char kCharge[] = "Qor::Boss3_8Classes::chargeShot";

// A flower every 50 steps, one draw for its turn ρ: 180 shots 2 degrees apart on EASY, 240 1.5
// apart otherwise, at 2.3 + 1.2 sin(10 h + O), the lobes O 0 and 180 in turn; each ring of the
// next kind of the six.
TEST(Boss3_8PhaseTest, FlowersSwellInTenLobesAndChangeKind) {
    for (int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        PhaseRunner runner("Boss3_8", PhaseOptions{.difficulty = d});
        ASSERT_TRUE(runner.RunTo(60));
        runner.ForceDraws({0.0f});
        ASSERT_TRUE(runner.RunTo(110));
        runner.ForceDraws({0.0f});
        ASSERT_TRUE(runner.RunTo(361));
        const int32_t kinds[] = {146, 150, 162, 158, 166, 154, 146};
        const size_t n = d == 0 ? 180 : 240;
        const float s = d == 0 ? 2.0f : 1.5f;
        for (int32_t v = 0; v < 7; ++v) {
            const int32_t step = 61 + 50 * v;
            std::vector<Spawn> flower;
            for (const Spawn& shot : runner.SpawnsAt(step, "Qor::AngleShot"))
                if (shot.kind != 74) flower.push_back(shot);
            ASSERT_EQ(flower.size(), n) << step;
            EXPECT_EQ(OfKind(flower, kinds[v]).size(), n) << step;
            EXPECT_EQ(runner.At(step).draws, 1) << step;
            if (v > 1) continue;
            for (size_t i = 0; i < n; ++i) {
                const float h = s * float(i);
                EXPECT_NEAR(flower[i].heading, h, 1e-3f);
                Qor::Angle lobe(10.0f * h + (v == 0 ? 0.0f : 180.0f));
                EXPECT_EQ(flower[i].speed, 2.3f + 1.2f * lobe.GetSin()) << i;
            }
            if (d != 1) continue;
            EXPECT_EQ(flower[0].speed, 2.3f);
            EXPECT_EQ(flower[6].speed, v == 0 ? 3.5f : 2.3f - 1.2f);
            EXPECT_EQ(flower[18].speed, v == 0 ? 2.3f - 1.2f : 3.5f);
        }
        EXPECT_EQ(runner.scene.StepsHeard("sound/shot07.wav").size(), 7u);
    }
}

// NORMAL's plain ring of 80 at 2.0 with its third volley and every second after; HARD's 60
// charges from the middle of the field with its fifth and every fourth after; EASY none.
TEST(Boss3_8PhaseTest, ExtrasComeByTheVolleyCount) {
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> volleys;
        const char* type;
        size_t count;
    };
    const Case cases[] = {
        {0, {}, "", 0},
        {1, {3, 5, 7, 9, 11, 13, 15, 17, 19}, "Qor::AngleShot", 80},
        {2, {5, 9, 13, 17}, kCharge, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        PhaseRunner runner("Boss3_8", PhaseOptions{.difficulty = c.difficulty});
        ASSERT_TRUE(runner.RunTo(61 + 50 * 19));
        std::vector<int32_t> found;
        for (int32_t v = 1; v <= 20; ++v) {
            const int32_t step = 61 + 50 * (v - 1);
            const std::vector<Spawn> all = runner.SpawnsAt(step);
            const std::vector<Spawn> extra = OfKind(all, 74);
            if (extra.empty()) continue;
            found.push_back(v);
            EXPECT_EQ(extra.size(), c.count);
            for (size_t k = 0; k < extra.size(); ++k) {
                EXPECT_EQ(extra[k].added.type, c.type);
                if (c.difficulty == 1) {
                    EXPECT_NEAR(extra[k].heading, 4.5f * float(k), 1e-3f);
                    EXPECT_EQ(extra[k].speed, 2.0f);
                } else {
                    EXPECT_EQ(extra[k].added.x, 270.0f);
                    EXPECT_EQ(extra[k].added.y, 299.0f);
                    EXPECT_NEAR(extra[k].heading, 6.0f * float(k), 1e-3f);
                }
            }
        }
        EXPECT_EQ(found, c.volleys);
    }
}

// The charges of step 261 wait at the border and all fire in 460, at age 200; one erased just
// before that step fires nothing.
TEST(Boss3_8PhaseTest, StoppedChargesFireAtAge200) {
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "one erased" : "none erased");
        // Between two charges' paths: a charge that touches the ship is gone.
        PhaseRunner runner(
            "Boss3_8", PhaseOptions{.difficulty = 2, .pin = PhaseTesting::Point{100.0f, 560.0f}});
        ASSERT_TRUE(runner.RunTo(459));
        const auto charges = ShotsOf<Qor::Boss3_8Classes::chargeShot>(runner.Game());
        ASSERT_EQ(charges.size(), 60u);
        for (const auto* charge : charges) {
            EXPECT_EQ(charge->vx, 0.0f);
            EXPECT_EQ(charge->vy, 0.0f);
        }
        if (erase) charges.front()->Erase();
        ASSERT_TRUE(runner.Step());
        EXPECT_EQ(OfKind(runner.SpawnsAt(460, "Qor::AngleShot"), 74).size(), erase ? 59u : 60u);
        EXPECT_TRUE(ShotsOf<Qor::Boss3_8Classes::chargeShot>(runner.Game()).empty());
    }
}

} // namespace
