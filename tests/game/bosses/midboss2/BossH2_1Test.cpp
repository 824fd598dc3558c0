// The first phase of the stage-2 mid-boss: the bullets that bounce once off the field's sides.
#include "game/bosses/midboss2/BossH2_1.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using Qor::BossH2_1Classes::BoundShot;

class BossH2_1Test : public RunTest {};

TEST_F(BossH2_1Test, ABoundShotPastASideIsMirroredOnceAndItsCopyNeverBounces) {
    const struct {
        const char* name;
        float x, y, degrees;
        // Updates until it is replaced; 0: it never is.
        int32_t bounceAt;
        float bounceX;
    } cases[] = {
        {"right side", 520.0f, 300.0f, 0.0f, 4, 528.0f},
        {"left side", 20.0f, 300.0f, 180.0f, 4, 12.0f},
        {"bottom", 270.0f, 640.0f, 90.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Qor::Angle heading(c.degrees);
        auto* shot = new BoundShot(heading, 2.0f, c.x, c.y);
        run->AddEnemyShot(shot);
        const size_t listed = run->enemyShots.size();
        for (int32_t i = 1; i <= 10; ++i) {
            shot->Update();
            if (i == c.bounceAt) break;
            EXPECT_EQ(run->enemyShots.size(), listed) << "update " << i;
        }
        if (c.bounceAt == 0) {
            EXPECT_FALSE(shot->alive) << "left the field by the bottom";
            continue;
        }
        EXPECT_FALSE(shot->alive);
        ASSERT_EQ(run->enemyShots.size(), listed + 1);
        Qor::Shot* copy = run->enemyShots.back();
        ASSERT_EQ(typeid(*copy), typeid(Qor::XYShot));
        const auto& mirrored = static_cast<const Qor::XYShot&>(*copy);
        EXPECT_EQ(mirrored.x, c.bounceX) << "starts outside the side";
        EXPECT_EQ(mirrored.y, c.y);
        EXPECT_EQ(mirrored.vx, -shot->vx);
        EXPECT_EQ(mirrored.vy, shot->vy);
        EXPECT_EQ(mirrored.bulletKind, 169);
        for (int32_t i = 0; i < 400 && copy->alive; ++i)
            copy->Update();
        EXPECT_FALSE(copy->alive) << "crossed the far side and left";
        EXPECT_EQ(run->enemyShots.size(), listed + 1) << "never mirrored again";
    }
}

TEST_F(BossH2_1Test, ABoundShotKilledEarlierInTheStepOnlyMoves) {
    Qor::Angle heading(0.0f);
    BoundShot shot(heading, 2.0f, 525.0f, 300.0f);
    shot.alive = false;
    shot.Update();
    EXPECT_EQ(shot.x, 527.0f);
    EXPECT_TRUE(run->enemyShots.empty());
}

} // namespace
