/*
 * Keeps a curved laser as a ring of points that grows until it wraps and then overwrites its
 * oldest point. Each update turns the sprite's displacement into a new head point and puts a hit
 * circle at the same index. Drawing walks the ring from tail to head and joins neighbouring points
 * into quads, so points, circles, head and full must stay in step.
 */
#include "game/engine/CurvedLaser.h"

#include <cassert>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "game/engine/ShotImageBank.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

using ImagePtr = Vesk::Ptr<Vesk::Game::Image>;

// With a single slot, a new point would overwrite the one it is computed from.
constexpr int32_t kLeastPoints = 2;
// Segments over which each end of a long strip fades.
constexpr int32_t kFadeSegments = 10;
// One divided by kFadeSegments; the two must change together.
constexpr float kFadeStep = 0.1f;

// The two strip vertices of one point: left then right of the direction.
struct Pair {
    float leftX, leftY, rightX, rightY, v;
};

// (c, s) is the direction, so left is (s, -c). Heading right at (100, 100) with hw 5, left is
// (100, 95) and right is (100, 105).
Pair pairAt(const CurvedLaser::Position& p, float c, float s, float hw, float v) {
    return {p.x + hw * s, p.y + hw * -c, p.x + hw * -s, p.y + hw * c, v};
}

Pair shifted(Pair pair, float dx, float dy) {
    return {pair.leftX + dx, pair.leftY + dy, pair.rightX + dx, pair.rightY + dy, pair.v};
}

// One quad from the previous pair to the next as a strip of four vertices; next becomes the
// previous pair.
void drawQuad(Vesk::Game::Graphics2D* graphics, const ImagePtr& image, Pair& previous,
              const Pair& next) {
    if (image) {
        const Vesk::Game::Vertex2D quad[4] = {
            {previous.leftX, previous.leftY, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, previous.v},
            {next.leftX, next.leftY, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, next.v},
            {previous.rightX, previous.rightY, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, previous.v},
            {next.rightX, next.rightY, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, next.v},
        };
        image->DrawVertices(graphics->GetAccepter(), quad, D3DPT_TRIANGLESTRIP, 2);
    }
    // Advances even without an image, so a later quad starts at the right point.
    previous = next;
}

} // namespace

CurvedLaser::CurvedLaser(float x, float y, int32_t n, int32_t laserKind)
    : Shot(Vesk::Ptr<Shape, 0>(), 0.0f, 0.0f), pointCount(n) {
    assert(n >= kLeastPoints);
    // Covers builds in which assert is compiled out.
    if (pointCount < kLeastPoints) pointCount = kLeastPoints;
    const LaserImageSet& images = ShotImageBank::GetInstance().GetLaser(laserKind);
    capImage = images.capImage;
    bodyImage = images.bodyImage;
    segmentShapes = Vesk::MakeArray<Vesk::Ptr<Shape, 0>>(uint32_t(pointCount));
    // The hit shape shares this array, so circles stored in it later take part without another
    // SetShape.
    SetShape(Vesk::MakePtr<PluralShape>(segmentShapes));
    segmentShapes[0] = Vesk::MakePtr<GapShape>(Vesk::MakePtr<Circle>(circleRadius()), x, y);
    points = Vesk::MakeArray<Position>(uint32_t(pointCount));
    points[0].x = x;
    points[0].y = y;
    uncancellable = true;
    regraze = true;
}

void CurvedLaser::Update() {
    Shot::Update();
    const float dx = pendingX + x;
    const float dy = pendingY + y;
    int32_t next = head + 1;
    // With 4 points, head 3 is followed by slot 0, and from then on every slot holds a point and a
    // circle.
    if (next == pointCount) {
        next = 0;
        full = true;
    }
    Position& point = points[next];
    point.x = points[head].x + dx;
    point.y = points[head].y + dy;
    // Made from a vector, so cos and sin are filled in; Draw reads those fields directly.
    point.heading = Angle(dx, dy, false);
    if (full) {
        // After the wrap the slot already has its circle, which is moved instead of allocated
        // anew. The cast holds because every entry is created as a GapShape.
        GapShape& gap = static_cast<GapShape&>(*segmentShapes[next]);
        gap.offsetX = gap.turnedX = point.x;
        gap.offsetY = gap.turnedY = point.y;
    } else {
        segmentShapes[next] =
            Vesk::MakePtr<GapShape>(Vesk::MakePtr<Circle>(circleRadius()), point.x, point.y);
    }
    pendingX = 0.0f;
    pendingY = 0.0f;
    head = next;
    x = 0.0f;
    y = 0.0f;
    if (frame % 8 == 0) grazed = false;
    if (offFieldRemoval && full) {
        // In a full ring the slot after the head is the oldest: with 4 points and head 1, the tail
        // is 2.
        const Position& tail = points[(head + 1) % pointCount];
        if (IsOffField(tail.x, tail.y) && alive) Erase();
    }
}

// Point k counts from the tail (0) to the head (segments). The ends show the v = 1 edge of the
// cap image, fading to v = 0 inwards; a long strip shows the body image between the fades.
void CurvedLaser::Draw(Vesk::Game::Graphics2D* graphics) {
    const int32_t segments = full ? pointCount - 1 : head;
    const int32_t start = full ? (head + 1) % pointCount : 0;
    // One segment would make half 0, and fallStep would divide by it.
    if (segments < 2) return;
    const auto at = [&](int32_t k) -> const Position& { return points[(start + k) % pointCount]; };
    const float hw = 0.5f * width;
    const auto pair = [&](int32_t k, float v) {
        const Position& p = at(k);
        return pairAt(p, p.heading.cos, p.heading.sin, hw, v);
    };
    graphics->blend = Vesk::Game::kBlendAdditive;
    // The tail borrows the next point's heading, as the starting point was not made by a move.
    // Both ends are pushed out by half the width.
    const Angle& first = at(1).heading;
    Pair previous =
        shifted(pairAt(at(0), first.cos, first.sin, hw, 1.0f), -hw * first.cos, -hw * first.sin);
    float v = 1.0f;
    // Below 20 segments the fades share the strip: 5 segments fall over 2 quads by 1/2 and rise
    // over 3 by 1/3. With 30, quads 1 to 10 fall, 11 to 20 show the body and 21 to 30 rise.
    const int32_t half = segments / 2;
    const int32_t fade = half < kFadeSegments ? half : kFadeSegments;
    const float fallStep = half < kFadeSegments ? 1.0f / float(half) : kFadeStep;
    const float riseStep = half < kFadeSegments ? 1.0f / float(segments - half) : kFadeStep;
    const int32_t riseFrom = half < kFadeSegments ? half + 1 : segments - (kFadeSegments - 1);
    for (int32_t k = 1; k <= fade; ++k) {
        v -= fallStep;
        drawQuad(graphics, capImage, previous, pair(k, v));
    }
    for (int32_t k = kFadeSegments + 1; k <= segments - kFadeSegments; ++k) {
        // The first body quad runs from v = 0 to 1; the later ones stay at 1.
        if (k == kFadeSegments + 1) previous.v = 0.0f;
        drawQuad(graphics, bodyImage, previous, pair(k, 1.0f));
    }
    v = 0.0f;
    // The body leaves v at 1, so the rising fade needs a fresh 0.
    previous.v = 0.0f;
    for (int32_t k = riseFrom; k <= segments - 1; ++k) {
        v += riseStep;
        drawQuad(graphics, capImage, previous, pair(k, v));
    }
    const Position& last = at(segments);
    drawQuad(graphics, capImage, previous,
             shifted(pair(segments, 1.0f), hw * last.heading.cos, hw * last.heading.sin));
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void CurvedLaser::AddToHash(StateHash& hash) const {
    Shot::AddToHash(hash);
    hash.Add("width", width);
    hash.Add("pointCount", pointCount);
    hash.Add("pendingX", pendingX);
    hash.Add("pendingY", pendingY);
    hash.Add("head", head);
    hash.Add("full", full);
    // Goes by slot number, not from the tail, and includes slots still unused.
    for (const Position& point : points) {
        hash.Add("pointX", point.x);
        hash.Add("pointY", point.y);
        hash.AddAngle("pointHeading", point.heading);
    }
}

} // namespace Qor
