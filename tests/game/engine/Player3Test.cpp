// Ship 2: the powered volleys of its bomb and the circle the bomb lays.
#include <gtest/gtest.h>

#include "ShipTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "game/engine/AnglePShot.h"
#include "game/engine/Player3.h"
#include "game/engine/PutBomb.h"
#include "tests/framework/game/graphics/RecordingImage.h"

namespace {

using namespace ShipTesting;
using GraphicsTesting::RecordingImage;

class Player3Test : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        start(2);
        ship3 = static_cast<Qor::Player3*>(run->player);
    }
    Qor::Player3* ship3 = nullptr;
};

// From the bomb's own step, 260 steps of powered volleys.
TEST_F(Player3Test, TheBombPowersTheVolleysWhileItLasts) {
    int volleys = 0;
    for (int s = 1; s <= 266; ++s) {
        // Marks where this step's shots begin in the list, so older volleys still in flight are
        // left out.
        const size_t before = game().playerShots.size();
        shipStep(Qor::kInputShot | (s == 1 ? Qor::kInputBomb : 0));
        const std::vector<Qor::AnglePShot*> shots =
            OfType<Qor::AnglePShot>(game().playerShots, before);
        if (shots.empty()) continue;
        ++volleys;
        ASSERT_EQ(shots.size(), 9u);
        const bool powered = s <= 260;
        // Shots 0 and 8 stand for the two kinds in a volley, main and sub, each with its own power
        // and picture.
        EXPECT_EQ(shots[0]->power, powered ? 2 : 1) << s;
        EXPECT_EQ(shots[8]->power, powered ? 12 : 4) << s;
        EXPECT_EQ(shots[0]->image.Get(),
                  (powered ? ship3->poweredShotImage : ship3->shotImage).Get());
        EXPECT_EQ(shots[8]->image.Get(),
                  (powered ? ship3->poweredSubShotImage : ship3->subShotImage).Get());
    }
    // Fits a volley every 5 steps from step 1: (266 - 1) / 5 + 1 = 54. The last two, at 261 and
    // 266, then fall after the bomb and show the plain values.
    EXPECT_EQ(volleys, 54);
}

// The circle grows for 15 steps and holds; drawn at most alpha 64, fading over its last 30.
TEST_F(Player3Test, TheLaidCircleGrowsHoldsFadesAndGoes) {
    auto image = Vesk::MakePtr<RecordingImage>(512, 512);
    auto* bomb = new Qor::PutBomb(100.0f, 200.0f, image);
    game().AddBomb(bomb);
    Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
    for (int t = 1; t <= 260; ++t) {
        bomb->Update();
        EXPECT_EQ(bomb->alive, t < 260) << t;
        if (t == 1) {
            EXPECT_EQ(RadiusOf(bomb->hitShape), 13.333334f);
        }
        if (t >= 15) {
            // Fifteen steps of 13.333334 come to 200.000015 in float, so the exact compare rejects
            // a radius set straight to 200.
            EXPECT_EQ(RadiusOf(bomb->hitShape), 200.000015f) << t;
        }
        image->calls.clear();
        bomb->Draw(g);
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        EXPECT_EQ(g->colour, 0xFFFFFFFFu);
        ASSERT_EQ(image->calls.size(), 1u);
        const RecordingImage::Call& call = image->calls[0];
        EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive);
        const uint32_t alpha = call.colour >> 24;
        EXPECT_EQ(call.colour & 0xFFFFFFu, 0xC8C8FFu);
        if (t == 6) {
            EXPECT_EQ(alpha, 64u);
            // The picture's half width is 256, so the quotient is the draw scale; 0.36 makes the
            // half width about 92.
            const float halfWidth = (call.vertices[1].x - call.vertices[0].x) / 2.0f;
            EXPECT_NEAR(halfWidth / 256.0f, 0.36f, 1e-6);
        }
        if (t < 231) {
            EXPECT_EQ(alpha, 64u) << t;
        }
        if (t == 231) {
            // The fade fits 64 x (260 - t) / 30 cut to an integer: 64 x 29 / 30 = 61.9 gives 61
            // here, and 64 / 30 = 2.1 gives 2 at step 259.
            EXPECT_EQ(alpha, 61u);
        }
        if (t == 259) {
            EXPECT_EQ(alpha, 2u);
        }
    }
    delete g;
}

// Power 0: a boss under the circle keeps its hit points, drops nothing and draws nothing.
TEST_F(Player3Test, TheCircleLeavesABossAsItWas) {
    PlayTesting::Untouchable(game());
    auto* boss = new PlayTesting::TestBoss(1000, 30.0f, ship3->x, ship3->y - 100.0f);
    PlayTesting::UseScene(game(), boss);
    step({DIK_X});
    ASSERT_EQ(game().bombs.size(), 1u);
    // Taken after the bomb is laid, so the comparison covers the 30 steps that follow. An
    // unchanged count shows that no random number was drawn in them, which an empty item list
    // alone would not prove.
    const uint64_t draws = game().uniformDraws;
    for (int s = 0; s < 30; ++s)
        step();
    EXPECT_EQ(boss->hp, 1000);
    EXPECT_TRUE(game().items.empty());
    EXPECT_EQ(game().uniformDraws, draws);
}

} // namespace
