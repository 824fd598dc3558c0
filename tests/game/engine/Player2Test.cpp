// Ship 1: the two option lasers and the triangle bombs.
#include <gtest/gtest.h>

#include <cmath>

#include <dinput.h>

#include "ShipTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/image/FillImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/engine/LaserPShot.h"
#include "game/engine/Player2.h"
#include "game/engine/TriangleBomb1.h"
#include "game/engine/TriangleBomb2.h"
#include "tests/framework/game/graphics/RecordingImage.h"

namespace {

using namespace ShipTesting;

class Player2Test : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        start(1);
        ship2 = static_cast<Qor::Player2*>(run->player);
        // Hits cut the lasers, so the ship is kept invincible here; the test that needs a hit
        // undoes this first.
        PlayTesting::Untouchable(game());
    }
    // Null when the laser has no hit shape as well as when the shape is no rectangle: dynamic_cast
    // passes null through.
    Qor::Rectangle* beam(Qor::LaserPShot* laser) {
        return dynamic_cast<Qor::Rectangle*>(laser->GetHitShape().Get());
    }
    Qor::Player2* ship2 = nullptr;
};

TEST_F(Player2Test, BothLasersAreMadeWithTheShipRightFirst) {
    ASSERT_EQ(game().playerShots.size(), 2u);
    EXPECT_EQ(game().playerShots.front(), ship2->rightLaser);
    EXPECT_EQ(game().playerShots.back(), ship2->leftLaser);
    EXPECT_EQ(ship2->rightLaser->anchorX, ship2->x + 40.0f);
    EXPECT_TRUE(ship2->rightLaser->piercing);
    EXPECT_FALSE(ship2->rightLaser->removeOffField);
    EXPECT_FALSE(ship2->rightLaser->hitShape);

    auto* picture = dynamic_cast<Vesk::Game::PluralImage*>(ship2->rightLaser->beamImage.Get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 8u);
    EXPECT_EQ(picture->GetHeight(), 576u);
    ASSERT_EQ(picture->members.Count(), 7u);
    // The columns skip 4 because the middle strip is 2 wide and covers 3 and 4: 3 + 2 + 3 = 8. Red
    // rises by 28 a strip to 224 and falls the same way.
    const uint32_t xs[7] = {0, 1, 2, 3, 5, 6, 7};
    const uint32_t reds[7] = {140, 168, 196, 224, 196, 168, 140};
    for (uint32_t i = 0; i < 7; ++i) {
        auto* fill = dynamic_cast<Vesk::Game::FillImage*>(picture->members[i].image.Get());
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(picture->members[i].x, xs[i]);
        EXPECT_EQ(fill->height, 576u);
        EXPECT_EQ(fill->width, i == 3 ? 2u : 1u);
        EXPECT_EQ(fill->colour, D3DCOLOR_ARGB(255, reds[i], 255, 255)) << i;
    }
    EXPECT_EQ(picture->members[4].image.Get(), picture->members[2].image.Get());
    EXPECT_EQ(picture->members[6].image.Get(), picture->members[0].image.Get());
}

// Up over 20 held steps, full for 14 after the release, down over 20, hitting until 0.
TEST_F(Player2Test, LevelRisesHoldsAndFades) {
    Qor::LaserPShot* laser = ship2->leftLaser;
    for (int s = 1; s <= 25; ++s) {
        step({DIK_Z});
        EXPECT_EQ(laser->level, std::min(s, 20)) << s;
        EXPECT_EQ(ship2->rightLaser->level, laser->level);
        ASSERT_NE(beam(laser), nullptr);
    }
    for (int s = 1; s <= 14; ++s) {
        step();
        EXPECT_EQ(laser->level, 20) << "released " << s;
    }
    for (int s = 1; s <= 20; ++s) {
        step();
        // The shape goes with the last level: at level 1 the beam still has it, at 0 it does not.
        // From release to off takes 14 + 20 = 34 steps.
        EXPECT_EQ(laser->level, 20 - s);
        EXPECT_EQ(beam(laser) != nullptr, s < 20) << s;
    }
    EXPECT_EQ(game().playerShots.front(), ship2->rightLaser) << "neither laser is ever erased";
    EXPECT_TRUE(ship2->leftLaser->alive);
}

TEST_F(Player2Test, TheBeamReachesTheTopOfTheMargin) {
    Qor::LaserPShot* laser = ship2->rightLaser;
    laser->active = true;
    // The heights fit anchorY + 53 with a floor of 10: 400 gives 453, while -60 would give -7 and
    // gets 10. With 400 the centre lies at 173.5, so the beam runs from 400 up to -53.
    const struct { float anchorY, height; } cases[] = {{1, 54}, {400, 453}, {-60, 10}};
    for (const auto& c : cases) {
        laser->anchorX = 123.0f;
        laser->anchorY = c.anchorY;
        laser->Update();
        Qor::Rectangle* r = beam(laser);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->height, c.height) << c.anchorY;
        EXPECT_EQ(r->width, 8.0f);
        // The rectangle is resized in place, so the pointer held by the laser stays the same.
        EXPECT_EQ(r, laser->beamShape.Get()) << "one rectangle, kept";
        EXPECT_EQ(laser->x, 123.0f);
        EXPECT_EQ(laser->y, c.anchorY - c.height * 0.5f);
    }
}

TEST_F(Player2Test, PowerDoublesOnEveryThirdFrameOfItsLife) {
    Qor::LaserPShot* laser = ship2->rightLaser;
    // The frame count runs while the laser is off too, so the first active update is frame 2 and
    // the double power falls on 3, 6 and 9.
    laser->Update(); // frame 1, off
    laser->active = true;
    for (int32_t frame = 2; frame <= 9; ++frame) {
        laser->Update();
        EXPECT_EQ(laser->frame, frame);
        EXPECT_EQ(laser->power, frame % 3 == 0 ? 2 : 1) << frame;
    }
}

TEST_F(Player2Test, AHitOnTheShipCutsBothLasersNextStep) {
    for (int s = 0; s < 25; ++s)
        step({DIK_Z});
    // Without this the refill would make the ship invincible again after the first step below.
    PlayTesting::StepCallbacks().clear();
    ship2->invincibleTimer = 0;
    ship2->Hit();
    ASSERT_GT(ship2->deathTimer, 0);
    for (int s = 0; s < 5; ++s) {
        step({DIK_Z});
        for (Qor::LaserPShot* laser : {ship2->rightLaser, ship2->leftLaser}) {
            // The key stays down from a full level 20, so a 0 at the first step shows a cut, not
            // the fade of one level a step.
            EXPECT_EQ(laser->level, 0) << s;
            EXPECT_FALSE(laser->GetHitShape()) << s;
        }
    }
}

// The beam and its muzzle, additive at level x 192 / 20; nothing at level 0.
TEST_F(Player2Test, TheLaserIsDrawnFromItsAnchorUp) {
    auto muzzle = Vesk::MakePtr<GraphicsTesting::RecordingImage>(16, 16);
    auto beamPicture = Vesk::MakePtr<GraphicsTesting::RecordingImage>(8, 576);
    Qor::LaserPShot laser(muzzle, beamPicture, 100.0f, 300.0f);
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    for (int32_t level : {0, 10, 20}) {
        muzzle->calls.clear();
        beamPicture->calls.clear();
        laser.level = level;
        laser.Draw(g);
        // Draw must put the shared state back, also when it draws nothing.
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(g->colour, 0xFFFFFFFFu);
        if (level == 0) {
            EXPECT_TRUE(muzzle->calls.empty() && beamPicture->calls.empty());
            continue;
        }
        ASSERT_EQ(muzzle->calls.size(), 1u);
        ASSERT_EQ(beamPicture->calls.size(), 1u);
        for (const auto* call : {&muzzle->calls[0], &beamPicture->calls[0]}) {
            EXPECT_EQ(call->blend, Vesk::Game::kBlendAdditive);
            // Integer arithmetic: 96 at level 10 and 192 at level 20.
            EXPECT_EQ(call->colour >> 24, uint32_t(level * 192 / 20)) << level;
        }
        // The 16 x 16 muzzle is centred on the anchor (100, 300), so it starts at (92, 292); the
        // beam, 8 wide, starts at 96 and ends 4 above the anchor. Half a pixel comes off each
        // coordinate.
        EXPECT_EQ(muzzle->calls[0].vertices[0].x, 92.0f - 0.5f);
        EXPECT_EQ(muzzle->calls[0].vertices[0].y, 292.0f - 0.5f);
        EXPECT_EQ(beamPicture->calls[0].vertices[0].x, 96.0f - 0.5f);
        EXPECT_EQ(beamPicture->calls[0].vertices[0].y, 300.0f - 4.0f - 576.0f - 0.5f);
    }
    delete g;
}

TEST_F(Player2Test, TrianglesSpeedUpAndGoAt160) {
    auto* one = new Qor::TriangleBomb1({}, 270.0f, 400.0f);
    Qor::Angle heading = Qor::Angle::FromRadians(Qor::kPi / 6.0f);
    auto* six = new Qor::TriangleBomb2(heading, {}, 270.0f, 400.0f);
    game().AddBomb(one);
    game().AddBomb(six);
    for (int t = 1; t <= 160; ++t) {
        one->Update();
        six->Update();
        if (t >= 39 && t < 160) {
            // From step 39 the speed is constant. The first triangle goes straight up, so one
            // component is compared exactly; the second is angled, and its length carries rounding
            // from two components.
            EXPECT_EQ(one->vy, -6.85000277f) << t;
            EXPECT_NEAR(std::hypot(six->vx, six->vy), 6.9f, 1e-4) << t;
        }
        EXPECT_EQ(one->alive, t < 160) << t;
        EXPECT_EQ(six->alive, t < 160) << t;
    }
    EXPECT_EQ(one->vx, 0.0f);
}

} // namespace
