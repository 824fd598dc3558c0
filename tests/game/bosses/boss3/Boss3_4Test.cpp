// The final boss's fourth phase: the wall bullet, turned to the axis it flies along.
#include <gtest/gtest.h>

#include "game/bosses/boss3/Boss3_4.h"
#include "tests/game/bosses/boss3/QuietField.h"

namespace {

using namespace Boss3Testing;

class Boss3_4Test : public QuietField {};

TEST_F(Boss3_4Test, AWallBulletFacesTheAxisOfItsVelocity) {
    struct Case {
        float vx, vy;
        double heading;
    };
    const Case cases[] = {
        {1.5f, 0.0f, 0.0},    {-1.0f, 0.0f, 180.0}, {0.0f, 2.0f, 90.0},
        {0.0f, -1.5f, 270.0}, {0.0f, 0.0f, 270.0},  {-0.5f, 1.0f, 180.0},
    };
    start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        Qor::Boss3_4Classes::RandShot shot(100.0f, 200.0f, c.vx, c.vy);
        EXPECT_EQ(shot.bulletKind, 162);
        EXPECT_NEAR(DegreesOf(shot.heading), c.heading, 1e-4);
        shot.Update();
        EXPECT_EQ(shot.x, 100.0f + c.vx);
        EXPECT_EQ(shot.y, 200.0f + c.vy);
        EXPECT_EQ(shot.vx, c.vx);
    }
}

} // namespace
