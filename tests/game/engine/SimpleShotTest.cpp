// Bullets: their kind's picture and circle, accelerating and turning flight, the drawing turned
// to the heading, the shot helpers of the spawn interface, and kinds the bank lacks.
#include "game/engine/SimpleShot.h"

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "ShotTestSupport.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/ShotImageBank.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;
using ShotTesting::BoxOf;

class SimpleShotTest : public RunTest {};

// Returns the bank's own entry by reference, so that tests can compare handles for identity and
// not just for equal contents.
const Qor::BulletImageSet& record(int32_t kind) {
    return Qor::ShotImageBank::GetInstance().GetBullet(kind);
}

// The limit is a ceiling for a positive acceleration and a floor for a negative one. Rising from
// 2.0 by 0.5 reaches 4.0 on the fourth update; the two entries after it show that the speed then
// holds.
TEST_F(SimpleShotTest, AngleShotAcceleratesToItsLimitThenStops) {
    const struct {
        const char* name;
        float acceleration, limit;
        std::vector<float> speeds; // after each update
    } cases[] = {
        {"rising", 0.5f, 4.0f, {2.5f, 3.0f, 3.5f, 4.0f, 4.0f, 4.0f}},
        {"falling", -0.5f, 1.0f, {1.5f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A default heading is 0 degrees, so the whole speed goes into x and each move can be
        // compared with it directly.
        Qor::Angle heading;
        Qor::AngleShot shot(heading, 2.0f, 0, 100.0f, 100.0f);
        shot.acceleration = c.acceleration;
        shot.speedLimit = c.limit;
        float x = shot.x;
        for (size_t i = 0; i < c.speeds.size(); ++i) {
            shot.Update();
            EXPECT_EQ(shot.speed, c.speeds[i]) << "update " << i + 1;
            // The new speed counts for the same update: the first move of the rising case is 2.5,
            // not 2.0. Halves are exact in binary, so plain equality holds.
            EXPECT_EQ(shot.x, x + c.speeds[i]) << "moves at the new speed";
            x = shot.x;
        }
        EXPECT_EQ(shot.acceleration, 0.0f) << "cleared at the limit";
    }
}

TEST_F(SimpleShotTest, AngleShotWithoutAccelerationKeepsItsVelocityWhenTurned) {
    Qor::Angle heading;
    Qor::AngleShot shot(heading, 2.0f, 0, 100.0f, 100.0f);
    // SetAngle changes the heading but leaves vx and vy as the constructor worked them out. With
    // no acceleration, Update doesn't work them out again, so the shot goes on to the right while
    // facing 90 degrees.
    shot.SetAngle(Qor::Angle(90.0f));
    shot.Update();
    EXPECT_EQ(shot.vx, 2.0f);
    EXPECT_EQ(shot.vy, 0.0f);
    EXPECT_EQ(shot.x, 102.0f);
}

TEST_F(SimpleShotTest, XYShotTurnsWithItsPathUntilTheLimitThenNoMore) {
    // Thrown upward at -4 with 0.1 added a step and a limit of 3 on vy. The x speed already stands
    // at its limit of 1 and has no acceleration, so only vy changes.
    Qor::XYShot shot(100.0f, 300.0f, 1.0f, -4.0f, 0.0f, 0.1f, 1.0f, 3.0f, 20);
    int32_t turningUpdates = 0;
    for (int32_t i = 0; i < 100; ++i) {
        // Read before the update, because the update that reaches the limit clears ay and still
        // turns the heading once more. Read afterwards, that last turn would be checked by the
        // wrong branch.
        const bool accelerating = shot.ay != 0.0f;
        const Qor::Angle before = shot.heading;
        shot.Update();
        EXPECT_EQ(shot.vx, 1.0f);
        if (accelerating) {
            ++turningUpdates;
            const Qor::Angle path(shot.vx, shot.vy, false);
            EXPECT_EQ(shot.heading.cos, path.cos) << "update " << i + 1;
            EXPECT_EQ(shot.heading.sin, path.sin) << "update " << i + 1;
        } else {
            EXPECT_EQ(shot.vy, 3.0f);
            EXPECT_EQ(shot.heading.cos, before.cos) << "update " << i + 1;
            EXPECT_EQ(shot.heading.sin, before.sin) << "update " << i + 1;
        }
    }
    // Going from -4 to 3 by 0.1 takes about 70 updates. The loose bounds allow for rounding in the
    // repeated sum, yet still prove that both branches ran.
    EXPECT_GT(turningUpdates, 60);
    EXPECT_LT(turningUpdates, 100);
}

// The top edge of the picture faces the heading: heading 0 lies the 8 x 16 picture on its side.
TEST_F(SimpleShotTest, DrawsTurnedByTheHeadingPlusAQuarter) {
    // Heading 0 plus the quarter turns the picture by 90 degrees, which swaps its width and
    // height; heading -90 plus the quarter leaves it upright.
    const struct {
        const char* name;
        Qor::Angle heading;
        float width, height;
    } cases[] = {
        {"right", Qor::Angle(), 16.0f, 8.0f},
        {"up", Qor::Angle(-90.0f), 8.0f, 16.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Qor::SimpleShot shot(c.heading, 144, 100.0f, 200.0f);
        auto picture = Vesk::MakePtr<RecordingImage>(8, 16);
        // Replaces the bank's picture with one that records its draw calls and has unequal sides,
        // so that a quarter turn shows in the box.
        shot.image = picture;
        auto g = ShotTesting::NewContext();
        shot.Draw(g.get());
        ASSERT_EQ(picture->calls.size(), 1u);
        const ShotTesting::Box box = BoxOf(picture->calls[0]);
        EXPECT_NEAR(box.Width(), c.width, 1e-4);
        EXPECT_NEAR(box.Height(), c.height, 1e-4);
        EXPECT_NEAR(box.CentreX(), 99.5f, 1e-4);
        EXPECT_NEAR(box.CentreY(), 199.5f, 1e-4);
        EXPECT_EQ(picture->calls[0].blend, Vesk::Game::kBlendAlpha);
        // Fails only if the heading came in without its cosine and sine and has them after Draw.
        // The state hash covers those forms, so a draw that stored them would make the hash depend
        // on what was drawn.
        EXPECT_FALSE(shot.heading.hasCosSin && !c.heading.hasCosSin) << "drawing caches nothing";
    }
}

TEST_F(SimpleShotTest, DrawCentredCellPutsAnOddWidthHalfAPixelLeft) {
    auto sheet = Vesk::MakePtr<RecordingImage>(256, 256);
    Vesk::Ptr<Vesk::Game::Image> image = sheet;
    auto g = ShotTesting::NewContext();
    Qor::DrawCentredCell(g.get(), image, 64, 128, 33, 100.0f, 50.0f);
    ASSERT_EQ(sheet->calls.size(), 1u);
    const ShotTesting::Box box = BoxOf(sheet->calls[0]);
    // The half width is a whole number, so 33 puts the left edge at 100 - 16 - 0.5 = 83.5 and the
    // picture's middle at 100, not at the 99.5 an even width would give.
    EXPECT_EQ(box.left, 100.0f - 16.0f - 0.5f) << "33 / 2 is 16";
    EXPECT_EQ(box.top, 50.0f - 32.0f - 0.5f);
    EXPECT_EQ(box.Width(), 33.0f);
    EXPECT_EQ(box.Height(), 64.0f);
    // Texture coordinates are the cell's corner divided by the sheet's side: 64 / 256 = 0.25
    // across and 128 / 256 = 0.5 down.
    EXPECT_EQ(sheet->calls[0].vertices[0].u, 64.0f / 256.0f);
    EXPECT_EQ(sheet->calls[0].vertices[0].v, 128.0f / 256.0f);
    Vesk::Ptr<Vesk::Game::Image> none;
    // An empty handle must be accepted and skipped; there is nothing to assert beyond the call
    // returning.
    Qor::DrawCentredCell(g.get(), none, 0, 0, 33, 100.0f, 50.0f);
}

// A ring of one circular kind shares the bank's circle and picture: nothing but the bullets.
TEST_F(SimpleShotTest, CircularKindsShareTheBanksCircleAndPicture) {
    for (int32_t i = 0; i < 100; ++i) {
        // A hundred headings 3.6 degrees apart make one full turn.
        Qor::Angle dir(float(i) * 3.6f);
        Qor::GamePanelProxy().AddAngleShot(dir, 2.0f, 5, 0, 256.0f, 100.0f);
    }
    ASSERT_EQ(run->enemyShots.size(), 100u);
    for (Qor::Shot* shot : run->enemyShots) {
        // Compares the pointers, not the radii. Since every bullet of the kind holds the same
        // circle, changing it through one bullet would change it for them all.
        EXPECT_EQ(shot->hitShape.Get(), record(5).hitShape.Get());
        EXPECT_EQ(static_cast<Qor::SimpleShot*>(shot)->image.Get(), record(5).image.Get());
    }
    Qor::Angle heading;
    Qor::SimpleShot other(heading, 21, 0.0f, 0.0f);
    EXPECT_NE(other.hitShape.Get(), record(5).hitShape.Get());
    EXPECT_EQ(static_cast<Qor::Circle&>(*other.hitShape).radius, 3.5f);
}

TEST_F(SimpleShotTest, SetKindTakesTheNewKindsPictureAndCircle) {
    Qor::Angle heading;
    Qor::SimpleShot shot(heading, 0, 0.0f, 0.0f);
    // The number, the picture and the circle must move together, or a bullet would look like one
    // kind and hit like another.
    shot.SetKind(16);
    EXPECT_EQ(shot.bulletKind, 16);
    EXPECT_EQ(shot.image.Get(), record(16).image.Get());
    EXPECT_EQ(shot.hitShape.Get(), record(16).hitShape.Get());
}

// A kind the bank lacks has no picture and no shape: never hit, never grazed, never drawn.
TEST_F(SimpleShotTest, AKindTheBankLacksHasNoShapeAndDrawsNothing) {
    Qor::Angle heading(30.0f);
    // Kind 170 is absent from the bank and so is -1 below. Turning, changing kind, drawing and
    // updating must all cope with the empty handles, and the frame still counts on.
    Qor::AngleShot shot(heading, 2.0f, 170, 100.0f, 100.0f);
    EXPECT_FALSE(shot.image);
    EXPECT_FALSE(shot.GetHitShape());
    shot.SetAngle(Qor::Angle(45.0f));
    shot.SetKind(-1);
    EXPECT_FALSE(shot.GetHitShape());
    auto g = ShotTesting::NewContext();
    shot.Draw(g.get());
    shot.Update();
    EXPECT_EQ(shot.frame, 1);

    // The delay effect takes its picture from the held shot's kind, so it too must draw with an
    // empty handle and leave the context's colour at opaque white.
    Qor::GamePanelProxy().AddDelayedShot(new Qor::AngleShot(heading, 2.0f, 170, 100.0f, 100.0f), 5);
    auto* delay = static_cast<Qor::DelayEffect*>(run->effectLayers[Qor::kShotEffectLayer].back());
    EXPECT_FALSE(delay->spawnImage);
    delay->Draw(g.get());
    EXPECT_EQ(g->colour, 0xFFFFFFFFu);
}

TEST_F(SimpleShotTest, AddAngleShotCachesTheVectorIntoTheCallersAngle) {
    // Only a delay of exactly 0 puts the shot on the field at once. A negative one goes through
    // the delay effect just as a positive one does.
    const struct {
        int32_t delay;
        bool delayed;
    } cases[] = {{0, false}, {3, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        Qor::Angle dir(30.0f);
        ASSERT_FALSE(dir.hasCosSin);
        const size_t shots = run->enemyShots.size();
        const size_t effects = run->effectLayers[Qor::kShotEffectLayer].size();
        Qor::GamePanelProxy().AddAngleShot(dir, 2.0f, 7, c.delay, 10.0f, 20.0f);
        EXPECT_TRUE(dir.hasCosSin);
        EXPECT_EQ(run->enemyShots.size(), shots + (c.delayed ? 0 : 1));
        EXPECT_EQ(run->effectLayers[Qor::kShotEffectLayer].size(), effects + (c.delayed ? 1 : 0));
        // A delayed shot is not among the enemy shots yet; it hangs on the effect just added at
        // the back of the layer.
        const Qor::AngleShot* shot =
            c.delayed ? static_cast<const Qor::AngleShot*>(
                            static_cast<Qor::DelayEffect*>(
                                run->effectLayers[Qor::kShotEffectLayer].back())
                                ->shot)
                      : static_cast<const Qor::AngleShot*>(run->enemyShots.back());
        // Exact equality works because the helper left in dir the very cosine and sine it used for
        // the velocity.
        EXPECT_EQ(shot->vx, 2.0f * dir.cos);
        EXPECT_EQ(shot->vy, 2.0f * dir.sin);
        EXPECT_EQ(shot->acceleration, 0.0f);
        EXPECT_EQ(shot->bulletKind, 7);
    }
}

TEST_F(SimpleShotTest, XYShotHelpers) {
    // Only the position and velocity are passed, so the kind of 169 and the zero acceleration come
    // from the helper. A velocity of (3, -4) has length 5, hence the heading's cosine of 3 / 5 =
    // 0.6.
    Qor::GamePanelProxy().AddXYShot(10.0f, 20.0f, 3.0f, -4.0f);
    auto* plain = dynamic_cast<Qor::XYShot*>(run->enemyShots.back());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->bulletKind, 169);
    EXPECT_EQ(plain->vx, 3.0f);
    EXPECT_EQ(plain->vy, -4.0f);
    EXPECT_EQ(plain->ax, 0.0f);
    EXPECT_EQ(plain->ay, 0.0f);
    EXPECT_FLOAT_EQ(plain->heading.cos, 0.6f);

    // The arguments are x, vx and the two limits. The height of 120, the upward throw of -4, the
    // pull of 0.1, the kind and the delay of 20 are fixed by the helper.
    Qor::GamePanelProxy().AddDelayedXYShot(200.0f, 1.5f, 2.5f, 3.0f);
    auto* delay = static_cast<Qor::DelayEffect*>(run->effectLayers[Qor::kShotEffectLayer].back());
    EXPECT_EQ(delay->frames, 20);
    EXPECT_EQ(delay->spawnImage.Get(), record(20).spawnImage.Get());
    auto* thrown = dynamic_cast<Qor::XYShot*>(delay->shot);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->bulletKind, 20);
    EXPECT_EQ(thrown->x, 200.0f);
    EXPECT_EQ(thrown->y, 120.0f);
    EXPECT_EQ(thrown->vx, 1.5f);
    EXPECT_EQ(thrown->vy, -4.0f);
    EXPECT_EQ(thrown->ax, 0.0f);
    EXPECT_EQ(thrown->ay, 0.1f);
    EXPECT_EQ(thrown->limitX, 2.5f);
    EXPECT_EQ(thrown->limitY, 3.0f);
}

TEST_F(SimpleShotTest, TheStateHashCoversTheBulletFields) {
    using ShotTesting::HashFollows;
    Qor::Angle heading(10.0f);
    Qor::AngleShot angle(heading, 2.0f, 0, 0.0f, 0.0f);
    EXPECT_TRUE(HashFollows(angle, [](Qor::AngleShot& s) { s.acceleration = 0.5f; }));
    EXPECT_TRUE(HashFollows(angle, [](Qor::AngleShot& s) { s.speedLimit = 4.0f; }));
    EXPECT_TRUE(HashFollows(angle, [](Qor::AngleShot& s) { s.speed = 3.0f; }));
    // Asking for the cosine looks like a read, but it stores the result in the angle, and the hash
    // counts that as a change.
    EXPECT_TRUE(HashFollows(angle, [](Qor::AngleShot& s) { s.heading.GetCos(); }))
        << "the forms an angle holds";
    Qor::XYShot xy(0.0f, 0.0f, 1.0f, -4.0f, 0.0f, 0.1f, 1.0f, 3.0f, 20);
    EXPECT_TRUE(HashFollows(xy, [](Qor::XYShot& s) { s.ay = 0.0f; }));
    EXPECT_TRUE(HashFollows(xy, [](Qor::XYShot& s) { s.limitY = 2.0f; }));
    Qor::DelayEffect delay(0, new Qor::AngleShot(heading, 2.0f, 0, 0.0f, 0.0f), 20);
    EXPECT_TRUE(HashFollows(delay, [](Qor::DelayEffect& d) { d.Update(); }));
    // The shot inside a delay effect is in no other list of the run, so the effect's own hash has
    // to reach into it.
    EXPECT_TRUE(HashFollows(delay, [](Qor::DelayEffect& d) {
        static_cast<Qor::AngleShot*>(d.shot)->speed = 5.0f;
    })) << "the held shot";
}

} // namespace
