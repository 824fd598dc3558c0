// Ship 0: the homing sub-shot's choice of target and its steering, and the two orb bombs'
// timelines.
#include <gtest/gtest.h>

#include <cmath>

#include "ShipTestSupport.h"
#include "game/engine/HomingBomb1.h"
#include "game/engine/HomingBomb2.h"
#include "game/engine/HomingPShot.h"

namespace {

using namespace ShipTesting;
using PlayTesting::TestBoss;
using PlayTesting::TestEnemy;

// The tests update shots and orbs directly and do not step the run, so enemies stay where they
// were put and an erased object can still be read.
class HomingTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        start(0);
        ship().x = 270.0f;
        ship().y = 500.0f;
    }
    // A shot heading up from (270, 400), updated by itself.
    Qor::HomingPShot* shoot(float degrees = -90.0f) {
        Qor::Angle heading(degrees);
        auto* shot =
            new Qor::HomingPShot(heading, {}, Vesk::MakePtr<Qor::Circle>(6.0f), 270.0f, 400.0f);
        game().AddPlayerShot(shot);
        return shot;
    }
    TestEnemy* enemy(float x, float y) {
        auto* e = new TestEnemy("e", 100, x, y);
        game().AddEnemy(e);
        return e;
    }
    TestBoss* boss(float x, float y, bool invincible = false) {
        auto* b = new TestBoss(1000, 20.0f, x, y);
        b->invincible = invincible;
        PlayTesting::UseScene(game(), b);
        return b;
    }
    Qor::Enemy* targetOf(const Vesk::Ptr<Qor::EnemyInfo, 0>& target) {
        return target ? target->owner : nullptr;
    }
};

TEST_F(HomingTest, WithNothingToChaseAShotFliesStraightOnAtEight) {
    Qor::HomingPShot* shot = shoot(-60.0f);
    const float vx = shot->vx, vy = shot->vy;
    for (int i = 0; i < 30; ++i)
        shot->Update();
    // Exact equality: without a target the velocity must not even be renormalised. At -60 degrees
    // it is about (4, -6.93).
    EXPECT_EQ(shot->vx, vx);
    EXPECT_EQ(shot->vy, vy);
    EXPECT_FLOAT_EQ(std::hypot(shot->vx, shot->vy), 8.0f);
    EXPECT_FALSE(shot->target);
}

TEST_F(HomingTest, AShotPicksTheNearestEnemyItCanHitAndTheFirstOfEquals) {
    TestEnemy* invincible = enemy(270, 300);
    invincible->invincible = true;
    TestEnemy* shapeless = enemy(270, 290);
    shapeless->SetShape({});
    TestEnemy* left = enemy(170, 200);
    TestEnemy* right = enemy(370, 200);
    // The two unfit enemies are closer, 100 and 110 away. The others are both about 223.6 away,
    // 100 to either side and 200 up, so list order decides.
    Qor::HomingPShot* shot = shoot();
    shot->Update();
    EXPECT_EQ(targetOf(shot->target), left) << "never the invincible or the shapeless one";
    EXPECT_LT(shot->vx, 0.0f) << "turning toward it";

    // The target dies: a new pick in the same step.
    left->Erase();
    shot->Update();
    EXPECT_EQ(targetOf(shot->target), right);
    // Erasing does not shorten the list at once: the dead enemy's record still counts.
    EXPECT_EQ(game().enemyInfos.Count(), 4u) << "one record per listed enemy";

    // An orb centre takes any enemy that exists.
    ship().slowMode = true;
    Qor::Angle orbit(0.0f);
    // A local orb, not given to the run. From (270, 320) the invincible enemy is 20 away and the
    // shapeless one 30, so the nearest wins although a shot would pass over both.
    Qor::HomingBomb2 orb(orbit, {});
    orb.centreX = 270.0f;
    orb.centreY = 320.0f;
    orb.FindTarget();
    EXPECT_EQ(targetOf(orb.target), invincible);
}

TEST_F(HomingTest, InSlowModeAVulnerableBossComesBeforeNearerEnemies) {
    enemy(370, 400);
    TestBoss* b = boss(70, 400);
    ship().slowMode = true;
    Qor::HomingPShot* toBoss = shoot();
    // The enemy is 100 to the right and the boss 200 to the left, so the sign of vx after one step
    // tells which was chosen.
    toBoss->Update();
    EXPECT_LT(toBoss->vx, 0.0f) << "toward the boss";
    // The boss has no enemy record to point to, so target stays empty while the shot chases it.
    EXPECT_FALSE(toBoss->target);

    b->invincible = true;
    Qor::HomingPShot* toEnemy = shoot();
    toEnemy->Update();
    EXPECT_GT(toEnemy->vx, 0.0f) << "an invincible boss: the enemy";

    b->invincible = false;
    ship().slowMode = false;
    Qor::HomingPShot* fast = shoot();
    fast->Update();
    EXPECT_GT(fast->vx, 0.0f) << "out of slow mode: the enemy first";
}

TEST_F(HomingTest, SteeringTurnsAtMostPointFourAStep) {
    enemy(470, 400);
    Qor::HomingPShot* shot = shoot();
    shot->Update();
    // The change from the starting velocity (0, -8). The enemy is level with the shot, a quarter
    // turn away, so the limit takes effect in full.
    const float dx = shot->vx - 0.0f, dy = shot->vy + 8.0f;
    EXPECT_NEAR(std::hypot(dx, dy), 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(shot->heading.GetCos(), shot->vx / std::hypot(shot->vx, shot->vy));
}

// The ring orbits a ship that moves, leaves at 90 and spirals out until 180.
TEST_F(HomingTest, NormalOrbsTimeline) {
    Qor::Angle orbit = Qor::Angle::FromRadians(Qor::kPi / 8.0f);
    auto* orb = new Qor::HomingBomb1(orbit, {});
    game().AddBomb(orb);
    for (int t = 1; t <= 180; ++t) {
        // The ship moves one unit a step, so an orb that kept its launch point as centre would
        // fail the comparisons below.
        ship().x = 200.0f + float(t);
        orb->Update();
        if (t == 1) {
            // This fits 60 + 2 x 1; at the same 2 a step the full 120 is reached at step 30.
            EXPECT_EQ(orb->orbitRadius, 62.0f);
        }
        if (t == 29) {
            EXPECT_LT(orb->orbitRadius, 120.0f);
        }
        if (t >= 30) {
            EXPECT_EQ(orb->orbitRadius, 120.0f) << t;
        }
        if (t < 90) {
            EXPECT_EQ(orb->x, ship().x + orb->orbitRadius * orb->orbitAngle.GetCos()) << t;
            EXPECT_EQ(orb->y, ship().y + orb->orbitRadius * orb->orbitAngle.GetSin()) << t;
            EXPECT_EQ(RadiusOf(orb->hitShape), 45.0f);
        }
        if (t == 90) {
            EXPECT_EQ(orb->speed, 9.0f);
            EXPECT_FLOAT_EQ(std::hypot(orb->vx, orb->vy), 9.0f);
        }
        if (t == 159) {
            // Compared exactly, so even a different rounding in the growth shows. From here to
            // step 179 the radius holds.
            EXPECT_EQ(orb->hitRadius, 86.3998947f);
            EXPECT_EQ(RadiusOf(orb->hitShape), orb->hitRadius);
        }
        if (t > 159 && t < 180) {
            EXPECT_EQ(orb->hitRadius, 86.3998947f);
        }
        EXPECT_EQ(orb->alive, t < 180) << t;
    }
}

// The centre homes until 120, the orbs close in by 140, burst at 6 and go at 240.
TEST_F(HomingTest, SlowOrbsTimeline) {
    enemy(270, 100);
    Qor::Angle orbit = Qor::Angle::FromRadians(Qor::kPi / 8.0f);
    auto* orb = new Qor::HomingBomb2(orbit, {});
    game().AddBomb(orb);
    EXPECT_EQ(orb->centreX, 270.0f);
    // The value is 174, a third of 522, written with a float factor so that the equality can be
    // exact.
    EXPECT_EQ(orb->targetY, (500.0f + 22.0f) * (1.0f / 3.0f));
    float stopX = 0.0f, stopY = 0.0f;
    for (int t = 1; t <= 240; ++t) {
        ship().x = 100.0f + float(t) * 0.5f; // the ship no longer matters
        orb->Update();
        if (t == 1) {
            EXPECT_EQ(orb->orbitRadius, 63.0f);
        }
        if (t == 20) {
            // Fits three a step from 60: 63 after one step, 120 after twenty.
            EXPECT_EQ(orb->orbitRadius, 120.0f);
        }
        if (t == 121) {
            stopX = orb->centreX;
            stopY = orb->centreY;
        }
        if (t > 121) {
            EXPECT_EQ(orb->centreX, stopX) << t;
            EXPECT_EQ(orb->centreY, stopY) << t;
        }
        if (t == 140) {
            EXPECT_EQ(orb->orbitRadius, 0.0f);
            EXPECT_FLOAT_EQ(std::hypot(orb->vx, orb->vy), 6.0f);
        }
        if (t > 100) {
            // Past step 100 the double power falls on multiples of 3: 1 at step 101, 2 at 102, 1
            // at 103.
            EXPECT_EQ(orb->power, t % 3 == 0 ? 2 : 1) << t;
        }
        if (t <= 100) {
            EXPECT_EQ(orb->power, 2) << t;
        }
        EXPECT_EQ(orb->alive, t < 240) << t;
    }
    EXPECT_LT(stopY, 400.0f) << "the centre went toward the enemy";
}

// With centre and target at the same point there is no direction to steer in, and normalising the
// zero distance would give NaN. The velocity (1, 0) is kept and moves the centre by 1.
TEST_F(HomingTest, AnOrbCentreOnItsTargetKeepsItsVelocity) {
    Qor::Angle orbit(0.0f);
    Qor::HomingBomb2 orb(orbit, {});
    orb.centreX = orb.targetX;
    orb.centreY = orb.targetY;
    orb.vx = 1.0f;
    orb.Update();
    EXPECT_EQ(orb.vx, 1.0f);
    EXPECT_EQ(orb.vy, 0.0f);
    EXPECT_EQ(orb.centreX, orb.targetX + 1.0f);
    EXPECT_FALSE(std::isnan(orb.x) || std::isnan(orb.y));
}

} // namespace
