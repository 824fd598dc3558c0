// The curved laser: its ring of points and circles, removal by the tail, the hit chain, and the
// strip of quads it draws.
#include "game/engine/CurvedLaser.h"

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "ShotTestSupport.h"

namespace {

using namespace PlayTesting;
using GraphicsTesting::RecordingImage;

// Steps curved lasers by hand and compares their ring slots, hit results and drawn quads with
// numbers worked out from the start point and speed. An update writes the new head point into the
// next slot; once the ring is full, the slot after the head holds the tail, whose place decides
// removal. The circles of the hit chain hold the points as offsets while the laser's own position
// stays at 0 between updates, and both hits and item drops depend on that. Drawing runs from tail
// to head, and recording images capture the quads.
class CurvedLaserTest : public RunTest {};

// Tests a circle of radius 1 at the given place against the chain, set at the laser's own
// position. A laser without a shape counts as a miss.
bool hitsAt(Qor::CurvedLaser& laser, float x, float y) {
    const Vesk::Ptr<Qor::Shape, 0> shape = laser.GetHitShape();
    return shape && Qor::TestHit(shape, Vesk::MakePtr<Qor::Circle>(1.0f), laser.x, laser.y, x, y);
}

// Valid only for a slot whose shape is a GapShape, since the cast is not checked.
const Qor::GapShape& gapOf(const Qor::CurvedLaser& laser, int32_t i) {
    return static_cast<const Qor::GapShape&>(*laser.segmentShapes[i]);
}

TEST_F(CurvedLaserTest, TheRingFillsWrapsAndMovesItsCirclesInPlace) {
    Qor::CurvedLaser laser(100, 200, 5, 5);
    EXPECT_TRUE(laser.uncancellable);
    EXPECT_TRUE(laser.regraze);
    EXPECT_EQ(laser.x, 0.0f);
    laser.vx = 3;
    // The constructor has filled slot 0, so four updates fill slots 1 to 4 without wrapping.
    for (int32_t k = 1; k <= 4; ++k) {
        laser.Update();
        EXPECT_EQ(laser.head, k);
        EXPECT_FALSE(laser.full);
        EXPECT_EQ(laser.points[k].x, 100.0f + 3.0f * float(k));
        EXPECT_EQ(gapOf(laser, k).offsetX, laser.points[k].x);
        EXPECT_EQ(laser.x, 0.0f) << "the position is the displacement only inside the update";
    }
    // Addresses taken before the wrap, to prove below that reused slots keep their shape objects.
    const Qor::Shape* shapes[5];
    for (int32_t i = 0; i < 5; ++i)
        shapes[i] = laser.segmentShapes[i].Get();
    // The fifth update returns the head to slot 0 and overwrites the start point: x is 100 + 5 * 3
    // = 115, and y gains the pending 1.
    laser.pendingY = 1;
    laser.Update();
    EXPECT_TRUE(laser.full);
    EXPECT_EQ(laser.head, 0);
    EXPECT_EQ(laser.points[0].x, 115.0f);
    EXPECT_EQ(laser.points[0].y, 201.0f) << "the pending displacement is added once";
    EXPECT_EQ(laser.pendingY, 0.0f);
    laser.Update();
    EXPECT_EQ(laser.head, 1);
    EXPECT_EQ(laser.points[1].x, 118.0f) << "the tail advances";
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(laser.segmentShapes[i].Get(), shapes[i]) << "slot " << i;
        EXPECT_EQ(gapOf(laser, i).turnedX, laser.points[i].x) << "slot " << i;
        EXPECT_EQ(gapOf(laser, i).turnedY, laser.points[i].y) << "slot " << i;
    }
}

TEST_F(CurvedLaserTest, GoesOnTheFirstUpdateWhoseTailIsOffTheField) {
    // The start at 700 is overwritten by the fifth update, which leaves slot 1, at 700 - 5 = 695,
    // as the tail.
    Qor::CurvedLaser entering(700, 300, 5, 0);
    entering.vx = -5;
    for (int32_t i = 0; i < 4; ++i)
        entering.Update();
    EXPECT_TRUE(entering.alive) << "never removed while filling";
    entering.Update();
    EXPECT_TRUE(entering.full);
    EXPECT_FALSE(entering.alive) << "tail at 695 in the update that wraps";

    // After eight updates the head is in slot 3 at 610 and the tail in slot 4 at 590, written by
    // the fourth update. The ninth makes 595 the tail, past the border.
    Qor::CurvedLaser leaving(570, 300, 5, 0);
    leaving.vx = 5;
    for (int32_t i = 0; i < 8; ++i)
        leaving.Update();
    EXPECT_EQ(leaving.points[(leaving.head + 1) % 5].x, 590.0f);
    EXPECT_TRUE(leaving.alive) << "a tail on the border is inside";
    leaving.Update();
    EXPECT_FALSE(leaving.alive);
}

TEST_F(CurvedLaserTest, HitsAtItsTrailPointsNotAtItsPosition) {
    Qor::CurvedLaser laser(100, 200, 60, 5);
    EXPECT_TRUE(hitsAt(laser, 100, 200)) << "the start point hits at once";
    laser.vy = 4;
    laser.Update();
    EXPECT_TRUE(hitsAt(laser, 100, 204));
    EXPECT_FALSE(hitsAt(laser, 100, 220));
    EXPECT_FALSE(hitsAt(laser, 0, 0));
    auto g = ShotTesting::NewContext();
    auto cap = Vesk::MakePtr<RecordingImage>(32, 90);
    laser.capImage = cap;
    // Strip::Draw expects alpha after drawing, so multiply still being set shows that a strip of
    // two points leaves the blend alone.
    g->blend = Vesk::Game::kBlendMultiply;
    laser.Draw(g.get());
    EXPECT_TRUE(cap->calls.empty()) << "two points draw nothing";
    EXPECT_EQ(g->blend, Vesk::Game::kBlendMultiply);
}

// Without displacement there is no direction to take an angle from, yet the point must still be
// added, with cosine 1 and sine 0.
TEST_F(CurvedLaserTest, AStillHeadAppendsAPointAtAngleZero) {
    Qor::CurvedLaser laser(100, 200, 5, 5);
    laser.Update();
    EXPECT_EQ(laser.points[1].x, 100.0f);
    EXPECT_EQ(laser.points[1].y, 200.0f);
    EXPECT_EQ(laser.points[1].heading.cos, 1.0f);
    EXPECT_EQ(laser.points[1].heading.sin, 0.0f);
}

// The images collect calls, so one Strip serves one Draw. A quad is its own triangle strip of four
// vertices: previous left, new left, previous right, new right.
struct Strip {
    Vesk::Ptr<RecordingImage> cap = Vesk::MakePtr<RecordingImage>(32, 90);
    Vesk::Ptr<RecordingImage> body = Vesk::MakePtr<RecordingImage>(32, 38);

    void Draw(Qor::CurvedLaser& laser) {
        laser.capImage = cap;
        laser.bodyImage = body;
        auto g = ShotTesting::NewContext();
        laser.Draw(g.get());
        EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
        for (const auto* image : {cap.Get(), body.Get()})
            for (const RecordingImage::Call& call : image->calls) {
                EXPECT_EQ(call.blend, Vesk::Game::kBlendAdditive);
                EXPECT_EQ(call.type, D3DPT_TRIANGLESTRIP);
                EXPECT_EQ(call.count, 2u);
            }
    }
};

// Texture v of a quad's previous and new pair.
std::pair<float, float> vOf(const RecordingImage::Call& call) {
    return {call.vertices[0].v, call.vertices[1].v};
}

TEST_F(CurvedLaserTest, AShortStripFadesOverEachHalf) {
    // Three points make two segments, one for each half: v falls from 1 to 0, then rises back to
    // 1, with the cap image alone.
    Qor::CurvedLaser laser(100, 200, 60, 5);
    laser.vx = 4;
    laser.Update();
    laser.Update();
    Strip strip;
    strip.Draw(laser);
    ASSERT_EQ(strip.cap->calls.size(), 2u);
    EXPECT_TRUE(strip.body->calls.empty());
    EXPECT_EQ(vOf(strip.cap->calls[0]), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(vOf(strip.cap->calls[1]), std::make_pair(0.0f, 1.0f));
    // Heading 0: left is up; the tail is pushed back and the head forward by half the width.
    const auto& first = strip.cap->calls[0].vertices;
    EXPECT_EQ(first[0].x, 95.0f);
    EXPECT_EQ(first[0].y, 195.0f);
    EXPECT_EQ(first[2].y, 205.0f);
    EXPECT_EQ(first[0].u, 0.0f);
    EXPECT_EQ(first[2].u, 1.0f);
    // The middle point at 104 is not pushed; the head at 108 is, giving 113.
    EXPECT_EQ(first[1].x, 104.0f);
    EXPECT_EQ(strip.cap->calls[1].vertices[3].x, 113.0f);
}

TEST_F(CurvedLaserTest, AFullLongStripFadesTenSegmentsAtEachEndAroundItsBody) {
    // The 70 updates leave the head at y 270 and the tail 59 steps behind, at 211. Sixty points
    // make 59 segments: 39 body quads and 20 cap quads.
    Qor::CurvedLaser laser(100, 200, 60, 5);
    laser.vy = 1;
    for (int32_t i = 0; i < 70; ++i)
        laser.Update();
    ASSERT_TRUE(laser.full);
    Strip strip;
    strip.Draw(laser);
    ASSERT_EQ(strip.body->calls.size(), 39u);
    ASSERT_EQ(strip.cap->calls.size(), 10u + 9u + 1u);
    EXPECT_EQ(vOf(strip.cap->calls[0]).first, 1.0f);
    EXPECT_EQ(vOf(strip.body->calls[0]), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(vOf(strip.body->calls[1]), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(vOf(strip.cap->calls[10]).first, 0.0f) << "the rise starts from 0";
    EXPECT_EQ(vOf(strip.cap->calls[19]).second, 1.0f) << "the head closes at 1";
    EXPECT_EQ(strip.cap->calls[0].vertices[0].y, 211.0f - 5.0f) << "from the tail, pushed back";
}

TEST_F(CurvedLaserTest, ClearedIntoAnItemItLeavesItAtTheOrigin) {
    auto* laser = new Qor::CurvedLaser(300, 300, 10, 5);
    run->AddEnemyShot(laser);
    run->ClearEnemyShots(false, false);
    EXPECT_TRUE(laser->alive) << "uncancellable";
    run->ClearEnemyShots(true, true);
    // The cleared laser is only marked dead at this point, so it can still be read.
    EXPECT_FALSE(laser->alive);
    ASSERT_EQ(run->items.size(), 1u);
    // The item takes the laser's own position, not the trail's start at 300, 300.
    EXPECT_EQ(run->items.back()->x, 0.0f);
    EXPECT_EQ(run->items.back()->y, 0.0f);
}

TEST_F(CurvedLaserTest, FewerThanTwoPointsIsAFault) {
    // Debug builds must die in the constructor. With NDEBUG the statement simply runs, and the
    // count is raised from 1 to 2.
    EXPECT_DEBUG_DEATH(Qor::CurvedLaser(0, 0, 1, 5), "kLeastPoints");
#ifdef NDEBUG
    Qor::CurvedLaser laser(0, 0, 1, 5);
    EXPECT_EQ(laser.pointCount, 2);
#endif
}

TEST_F(CurvedLaserTest, TheStateHashCoversTheRingAndTheHead) {
    using ShotTesting::HashFollows;
    Qor::CurvedLaser laser(100, 200, 5, 5);
    // Only this change goes through Update; the later ones write a single field, which ties that
    // field to the hash by itself.
    EXPECT_TRUE(HashFollows(laser, [](Qor::CurvedLaser& l) { l.Update(); }));
    EXPECT_TRUE(HashFollows(laser, [](Qor::CurvedLaser& l) { l.points[3].y = 7; }));
    EXPECT_TRUE(HashFollows(laser, [](Qor::CurvedLaser& l) { l.pendingX = 7; }));
    EXPECT_TRUE(HashFollows(laser, [](Qor::CurvedLaser& l) { l.full = true; }));
}

} // namespace
