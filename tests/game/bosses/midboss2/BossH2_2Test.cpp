// The second phase of the stage-2 mid-boss: bullets and lasers curving apart in pairs.
#include "game/bosses/midboss2/BossH2_2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/engine/PlayTestSupport.h"

namespace {

using namespace PlayTesting;
using namespace Qor::BossH2_2Classes;

class BossH2_2Test : public RunTest {};

constexpr float kDegree = Qor::kPi / 180.0f;

TEST_F(BossH2_2Test, APairCurvesApartAsMirrorImagesThenFliesStraight) {
    const float start = 30.0f;
    Qor::Angle heading(start);
    RotShot<1> right(heading, 270.0f, 100.0f);
    RotShot<0> left(heading, 270.0f, 100.0f);
    const float c = std::cos(start * kDegree);
    const float s = std::sin(start * kDegree);
    for (int32_t age = 1; age <= 200; ++age) {
        const float vx = right.vx;
        right.Update();
        left.Update();
        SCOPED_TRACE(age);
        // left's offset reflected about the starting line lands on right's.
        const float lx = left.x - 270.0f;
        const float ly = left.y - 100.0f;
        const float along = lx * c + ly * s;
        EXPECT_NEAR(2.0f * along * c - lx, right.x - 270.0f, 0.01f);
        EXPECT_NEAR(2.0f * along * s - ly, right.y - 100.0f, 0.01f);
        const float turned = right.heading.radians - start * kDegree;
        EXPECT_NEAR(start * kDegree - left.heading.radians, turned, 1e-5f);
        if (age == 139) {
            EXPECT_NEAR(turned, 162.4f * kDegree, 1e-4f);
        }
        if (age >= 140) {
            EXPECT_EQ(right.vx, vx) << "straight on";
        }
    }
    EXPECT_TRUE(right.uncancellable);
}

TEST_F(BossH2_2Test, ALaserTracesTheCurveOfItsBulletAndIsCancellable) {
    Qor::Angle heading(200.0f);
    auto* shot = new RotShot<0>(heading, 270.0f, 100.0f);
    auto* laser = new RotLaser<0>(heading, 270.0f, 100.0f);
    EXPECT_FALSE(laser->uncancellable);
    EXPECT_FALSE(laser->regraze);
    EXPECT_EQ(laser->vx, shot->vx);
    for (int32_t age = 1; age <= 150; ++age) {
        shot->Update();
        laser->Update();
        const Qor::CurvedLaser::Position& head = laser->points[laser->head];
        ASSERT_EQ(head.x, shot->x) << age;
        ASSERT_EQ(head.y, shot->y) << age;
        ASSERT_EQ(laser->heading.radians, shot->heading.radians) << age;
        ASSERT_EQ(laser->vx, shot->vx) << age;
    }
    run->AddEnemyShot(shot);
    run->AddEnemyShot(laser);
    run->ClearEnemyShots(false, false);
    EXPECT_TRUE(shot->alive) << "a bomb's clear spares the bullets";
    EXPECT_FALSE(laser->alive);
}

} // namespace
