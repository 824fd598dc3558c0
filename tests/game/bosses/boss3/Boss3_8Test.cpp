// The final boss's eighth phase: the charge that stops for good within 5 pixels of the field's
// border and shoots back, turned 150 degrees, at age 200.
#include <gtest/gtest.h>

#include "game/bosses/boss3/Boss3_8.h"
#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;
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
            EXPECT_NEAR(TurnBetween(DegreesOf(back[0]->heading), c.heading + 150.0f), 0.0, 1e-3);
        }
    }
}

} // namespace
