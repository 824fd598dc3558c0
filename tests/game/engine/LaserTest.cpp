// Straight lasers: the rectangle's size and turn, the warning, growth and travel, removal by the
// middle, and the pieces they draw.
#include "game/engine/Laser.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PlayTestSupport.h"
#include "ShotTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;
using ShotTesting::Box;
using ShotTesting::BoxOf;

class LaserTest : public RunTest {};

// Given as its cos and sin: y grows downwards, so -1 points up the screen.
const Qor::Angle kUp(0.0f, -1.0f, false);

// The cast is unchecked: call it only for a laser that holds its rectangle.
Qor::Rectangle& rectangleOf(Qor::Character& laser) {
    return static_cast<Qor::Rectangle&>(*laser.hitShape);
}

// Tests with a small circle of radius 2 at (x, y). A laser that gives no shape, as in its warning,
// hits nowhere.
bool hitsAt(Qor::Character& laser, float x, float y) {
    const Vesk::Ptr<Qor::Shape, 0> shape = laser.GetHitShape();
    return shape && Qor::TestHit(shape, Vesk::MakePtr<Qor::Circle>(2.0f), laser.x, laser.y, x, y);
}

// Unlike ==, this tells -0 from 0, which matters for a heading of 0, where the negated sine is -0.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rectangle holds (−sin h, cos h) of the heading, in its vector form only.
void expectTurnedTo(Qor::Character& laser, Qor::Angle heading, const char* when) {
    const Qor::Angle& angle = rectangleOf(laser).angle;
    EXPECT_TRUE(sameBits(angle.cos, -heading.GetSin())) << when;
    EXPECT_TRUE(sameBits(angle.sin, heading.GetCos())) << when;
    EXPECT_FALSE(angle.hasRadians) << when;
}

// Recording pictures for one drawing. The calls pile up in them, so a second drawing needs a new
// set.
struct Pictures {
    Vesk::Ptr<RecordingImage> cap = Vesk::MakePtr<RecordingImage>(32, 90);
    Vesk::Ptr<RecordingImage> body = Vesk::MakePtr<RecordingImage>(32, 38);

    // Replaces the laser's own pictures, draws it in a new context and checks the blend of every
    // call. Each laser class is drawn through its own type.
    template <class L> void DrawWith(L& laser) {
        laser.capImage = cap;
        laser.bodyImage = body;
        auto g = ShotTesting::NewContext();
        laser.Draw(g.get());
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha) << "blend back after";
        for (const auto* image : {cap.Get(), body.Get()})
            for (const RecordingImage::Call& call : image->calls)
                EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive) << "additive inside";
    }
};

TEST_F(LaserTest, RectangleHeightIsTheLongerOfNinetyPercentAndTwentyShort) {
    // For 240, 20 short gives 220 against 216; for 100, ninety percent gives 90 against 80; at 200
    // both give 180.
    const struct { float length, height; } cases[] = {{240, 220}, {100, 90}, {200, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Qor::PutLaser laser(100, 100, 10, c.length, 0, 0, Qor::Angle());
        EXPECT_EQ(rectangleOf(laser).height, c.height);
        EXPECT_EQ(rectangleOf(laser).width, 8.0f);
        EXPECT_TRUE(laser.uncancellable);
        EXPECT_TRUE(laser.regraze);
    }
}

TEST_F(LaserTest, AWarningLaserCannotHitUntilItsWarningRunsOut) {
    Qor::PutLaser laser(100, 100, 10, 240, 0, 60, Qor::Angle());
    for (int32_t i = 1; i <= 59; ++i) {
        laser.Update();
        ASSERT_FALSE(laser.GetHitShape()) << "update " << i;
    }
    laser.Update();
    EXPECT_EQ(laser.warningFrames, 0);
    // The middle lies half the length along the heading: 100 + 240 / 2 = 220.
    EXPECT_TRUE(hitsAt(laser, 220, 100)) << "middle at the base + 120";

    // Without a warning the shape is there from construction, but the middle has not yet been
    // moved out from the base.
    Qor::PutLaser atOnce(100, 100, 10, 240, 0, 0, Qor::Angle());
    EXPECT_TRUE(hitsAt(atOnce, 100, 100)) << "centred on the base before its first update";
}

TEST_F(LaserTest, TurningInTheWarningTurnsTheLineAtOnceAndTheMiddleNextUpdate) {
    Qor::PutLaser laser(100, 100, 10, 240, 0, 30, Qor::Angle());
    // Moves the middle to 220, so that the check after the turn can tell a middle left in place
    // from one never set.
    laser.Update();
    laser.SetAngle(Qor::Angle(0.0f, 1.0f, false));
    EXPECT_FALSE(laser.GetHitShape());
    EXPECT_EQ(laser.x, 220.0f) << "the middle stays until the update";
    Pictures pictures;
    pictures.DrawWith(laser);
    ASSERT_EQ(pictures.body->calls.size(), 1u);
    EXPECT_TRUE(pictures.cap->calls.empty());
    const Box line = BoxOf(pictures.body->calls[0]);
    EXPECT_NEAR(line.Width(), 2.0f, 1e-4) << "the line lies along the new heading";
    EXPECT_NEAR(line.Height(), 240.0f, 1e-4);
    // The middle is worked out again from the base: now 120 below it instead of 120 to the right.
    laser.Update();
    EXPECT_EQ(laser.x, 100.0f);
    EXPECT_EQ(laser.y, 220.0f);
}

TEST_F(LaserTest, TheRectangleTakesTheQuarterTurnedVectorEverywhere) {
    Qor::Angle heading(30.0f);
    Qor::PutLaser laser(100, 100, 10, 240, 0, 0, heading);
    expectTurnedTo(laser, heading, "construction");
    Qor::Angle turned(50.0f);
    laser.SetAngle(turned);
    expectTurnedTo(laser, turned, "SetAngle");
    // One frame of warning, so this update also ends it.
    Qor::PutLaser warned(100, 100, 10, 240, 0, 1, heading);
    warned.Update();
    expectTurnedTo(warned, heading, "update");
    Qor::AngleLaser fired(100, 100, 10, 100, 4.7f, heading);
    expectTurnedTo(fired, heading, "angle laser");
}

TEST_F(LaserTest, AnAngleLaserGrowsToItsLengthThenTravels) {
    Qor::AngleLaser laser(100, 300, 20, 150, 4.7f, Qor::Angle());
    // Ninety percent of a starting length of 5.
    EXPECT_EQ(rectangleOf(laser).height, 4.5f);
    // Thirty steps of 4.7 bring the length from 5 to 146; the next would pass 150 and is cut to
    // it.
    for (int32_t i = 1; i <= 30; ++i)
        laser.Update();
    EXPECT_LT(laser.currentLength, 150.0f);
    laser.Update();
    EXPECT_EQ(laser.currentLength, 150.0f) << "150.699951 clamped";
    // 150 is below 200, so the ninety percent count: 135 against 130.
    EXPECT_EQ(rectangleOf(laser).height, 135.0f);
    EXPECT_NEAR(laser.x, 173.2f, 1e-3) << "head at 248.2, the tail 150 behind";
    const float x = laser.x;
    // At full length the speed moves the whole laser instead of stretching it.
    laser.Update();
    EXPECT_EQ(laser.x, x + 4.7f);
    EXPECT_EQ(rectangleOf(laser).height, 135.0f);
}

TEST_F(LaserTest, ALaserGoesWhenItsMiddlePassesTheField) {
    // The middle starts 50 ahead of the base, so 14 updates at 10 a step take it to 400 + 140 + 50
    // = 590, which still counts as inside; 600 does not. The far end is past 600 well before that
    // and does not matter.
    Qor::PutLaser laser(400, 300, 10, 100, 0, 0, Qor::Angle());
    laser.vx = 10;
    for (int32_t i = 0; i < 14; ++i)
        laser.Update();
    EXPECT_TRUE(laser.alive);
    EXPECT_EQ(laser.x, 590.0f);
    laser.Update();
    EXPECT_FALSE(laser.alive);
}

TEST_F(LaserTest, APutLaserDrawsTwoCapsTurnedApartAndItsBody) {
    // Points up from y 400, so the middle is at 280 after the update.
    Qor::PutLaser laser(300, 400, 10, 240, 0, 0, kUp);
    laser.Update();
    Pictures pictures;
    pictures.DrawWith(laser);
    ASSERT_EQ(pictures.cap->calls.size(), 2u);
    ASSERT_EQ(pictures.body->calls.size(), 1u);
    const Box base = BoxOf(pictures.cap->calls[0]);
    const Box far = BoxOf(pictures.cap->calls[1]);
    const Box body = BoxOf(pictures.body->calls[0]);
    for (const Box& cap : {base, far}) {
        EXPECT_NEAR(cap.Width(), 10.0f, 1e-4);
        EXPECT_NEAR(cap.Height(), 91.0f, 1e-4);
    }
    // Two caps of 90 leave 60 of the 240 for the body. Caps and body are each drawn one pixel
    // longer, 91 and 61, and a cap's centre is 30 + 45 = 75 from the middle.
    EXPECT_NEAR(body.Width(), 10.0f, 1e-4);
    EXPECT_NEAR(body.Height(), 61.0f, 1e-4);
    EXPECT_NEAR(body.CentreY(), 280.0f - 0.5f, 1e-4);
    EXPECT_NEAR(base.CentreY(), 280.0f + 75.0f - 0.5f, 1e-4);
    EXPECT_NEAR(far.CentreY(), 280.0f - 75.0f - 0.5f, 1e-4);
    // The first vertex is the picture's top-left corner: the far cap is upside down.
    EXPECT_LT(pictures.cap->calls[0].vertices[0].y, base.CentreY());
    EXPECT_GT(pictures.cap->calls[1].vertices[0].y, far.CentreY());
}

TEST_F(LaserTest, AnAngleLaserDrawsHalfCapsWhileShortAndAShorterBody) {
    Qor::AngleLaser laser(300, 400, 20, 200, 5.0f, kUp);
    // The length is now 5 + 5 = 10, too short for whole caps, so each cap covers about half of it
    // and there is no body.
    laser.Update();
    Pictures growing;
    growing.DrawWith(laser);
    ASSERT_EQ(growing.cap->calls.size(), 2u);
    EXPECT_TRUE(growing.body->calls.empty());
    EXPECT_NEAR(BoxOf(growing.cap->calls[0]).Height(), 5.0f, 1e-4) << "(int)(10 / 2)";
    EXPECT_NEAR(BoxOf(growing.cap->calls[1]).Height(), 6.0f, 1e-4) << "(int)(10 / 2 + 1)";
    EXPECT_NEAR(BoxOf(growing.cap->calls[0]).Width(), 20.0f, 1e-4);
    // Ends because the growth is cut to exactly the full length.
    while (laser.currentLength < laser.length)
        laser.Update();
    Pictures full;
    full.DrawWith(laser);
    ASSERT_EQ(full.body->calls.size(), 1u);
    // Unlike a PutLaser's body, this one has no extra pixel.
    EXPECT_NEAR(BoxOf(full.body->calls[0]).Height(), 20.0f, 1e-4) << "(int)(200 - 180)";
}

// A laser kind the bank lacks still hits, and draws nothing.
TEST_F(LaserTest, ALaserKindTheBankLacksHitsAndDrawsNothing) {
    Qor::PutLaser laser(100, 100, 10, 240, 14, 0, Qor::Angle());
    EXPECT_FALSE(laser.capImage);
    EXPECT_TRUE(hitsAt(laser, 100, 100));
    auto g = ShotTesting::NewContext();
    // A blend that laser drawing neither uses nor leaves behind, so any change to it would show.
    g->blend = Vesk::Game::kBlendMultiply;
    laser.Draw(g.get());
    EXPECT_EQ(g->blend, Vesk::Game::kBlendMultiply) << "the context is not touched";
}

TEST_F(LaserTest, TheStateHashCoversTheLaserFields) {
    using ShotTesting::HashFollows;
    // Each call changes one field only, so a field missing from the hash fails on a line of its
    // own.
    Qor::PutLaser put(100, 100, 10, 240, 0, 60, Qor::Angle());
    EXPECT_TRUE(HashFollows(put, [](Qor::PutLaser& l) { l.warningFrames = 3; }));
    EXPECT_TRUE(HashFollows(put, [](Qor::PutLaser& l) { l.baseX = 3; }));
    EXPECT_TRUE(HashFollows(put, [](Qor::PutLaser& l) { l.width = 3; }));
    Qor::AngleLaser fired(100, 100, 10, 100, 4.7f, Qor::Angle());
    EXPECT_TRUE(HashFollows(fired, [](Qor::AngleLaser& l) { l.currentLength = 30; }));
    EXPECT_TRUE(HashFollows(fired, [](Qor::AngleLaser& l) { l.length = 30; }));
}

} // namespace
