/*
 * Tests two placed shapes for overlap and keeps turned shapes ready for that test. SetAngle stores
 * turned bounds and offsets, which the test reads as they are, so it has to run after a heading
 * changes and before the next test. The test orders a pair by kind, then unwraps offset and plural
 * shapes by recursion until two plain shapes remain. Clone copies nested shapes too and passes a
 * failed allocation up as an empty handle.
 */
#include "game/engine/Shape.h"

#include <algorithm>
#include <cmath>

#include "game/engine/DetMath.h"

namespace Qor {

void Shape::SetAngle(Angle&) {}

Vesk::Ptr<Shape, 0> Circle::Clone() const {
    return Vesk::MakePtr<Circle>(radius);
}

void Rectangle::SetAngle(Angle& newAngle) {
    angle = newAngle; // in the form it arrives in
    const float c = newAngle.GetCos();
    const float s = newAngle.GetSin();
    const float p = width * c;
    const float q = height * s;
    const float r = width * s;
    const float t = height * c;
    // The box spans |width * cos| + |height * sin|, found as the larger of the sum and the
    // difference, whatever the signs. A 40 by 10 rectangle turned 90 degrees gets bounds of 10 by
    // 40.
    boundsWidth = std::max(std::fabs(q + p), std::fabs(p - q));
    boundsHeight = std::max(std::fabs(r - t), std::fabs(t + r));
}

Vesk::Ptr<Shape, 0> Rectangle::Clone() const {
    // The copy constructor carries the angle and bounds along, so the clone needs no SetAngle of
    // its own.
    return Vesk::MakePtr<Rectangle>(*this);
}

void GapShape::SetAngle(Angle& angle) {
    if (inner) inner->SetAngle(angle);
    const float c = angle.GetCos();
    const float s = angle.GetSin();
    // Turned from the original offset each time, so repeated calls add up neither angle nor
    // rounding. An offset of (10, 0) at 90 degrees becomes (0, 10).
    turnedX = offsetX * c - offsetY * s;
    turnedY = offsetX * s + offsetY * c;
}

Vesk::Ptr<Shape, 0> GapShape::Clone() const {
    Vesk::Ptr<Shape, 0> innerCopy = inner ? inner->Clone() : Vesk::Ptr<Shape, 0>();
    // An empty inner shape is valid and clones as empty; only a non-empty one that could not be
    // copied is a failure.
    if (inner && !innerCopy) return {};
    Vesk::Ptr<GapShape, 0> copy = Vesk::MakePtr<GapShape>(std::move(innerCopy), offsetX, offsetY);
    if (!copy) return {};
    // The constructor starts with the unturned offset, so without these two lines a clone would
    // sit in the wrong place until its next SetAngle.
    copy->turnedX = turnedX;
    copy->turnedY = turnedY;
    return copy;
}

void PluralShape::SetAngle(Angle& angle) {
    for (const Vesk::Ptr<Shape, 0>& child : children)
        if (child) child->SetAngle(angle);
}

Vesk::Ptr<Shape, 0> PluralShape::Clone() const {
    const uint32_t count = children.Count();
    Vesk::Array<Vesk::Ptr<Shape, 0>, 0> copies = Vesk::MakeArray<Vesk::Ptr<Shape, 0>>(count);
    if (count > 0 && !copies) return {};
    for (uint32_t i = 0; i < count; ++i) {
        // An empty child leaves its slot empty, which keeps the indexes equal and is not taken for
        // a failed clone.
        if (!children[i]) continue;
        copies[i] = children[i]->Clone();
        if (!copies[i]) return {};
    }
    return Vesk::MakePtr<PluralShape>(std::move(copies));
}

namespace {

// The vertical difference enters unsquared and twice: the region that hits is not a disc, and
// the result depends on which circle comes first unless dy is 0. Kept as the game plays.
bool circleCircle(const Circle& a, const Circle& b, float ax, float ay, float bx, float by) {
    const float ra = a.radius;
    const float rb = b.radius;
    const float dx = bx - ax;
    const float dy = by - ay;
    // Early exit when the boxes around the circles are apart: radii 8 and 2 with dx = 11 give 11 -
    // 2 > 8.
    if (dy - rb > ra || -ra > dx + rb || dx - rb > ra || -ra > dy + rb) return false;
    const float sum = ra + rb;
    return sum * sum > dx * dx + dy + dy;
}

bool rectangleCircle(Rectangle& a, const Circle& b, float ax, float ay, float bx, float by) {
    const float r = b.radius;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float halfBoundsWidth = a.boundsWidth * 0.5f;
    const float halfBoundsHeight = a.boundsHeight * 0.5f;
    if (dy - r > halfBoundsHeight || -halfBoundsWidth > dx + r || dx - r > halfBoundsWidth ||
        -halfBoundsHeight > dy + r)
        return false;
    const float c = a.angle.GetCos();
    const float s = a.angle.GetSin();
    // The circle's centre is turned into the rectangle's own axes, and the absolute values fold
    // the four quadrants into one. For a rectangle at 90 degrees, a centre at (0, 12) gives u =
    // 12, v = 0.
    const float u = std::fabs(dx * c + dy * s); // along the width
    const float v = std::fabs(dy * c - dx * s); // across it
    const float halfWidth = a.width * 0.5f;
    const float halfHeight = a.height * 0.5f;
    if (u >= halfWidth + r || v >= halfHeight + r) return false;
    // Level with a side, the distance test above is already exact. Only past a corner is the
    // corner's distance needed: half sides 20 and 5, radius 5, u = 23, v = 9 leave 3 and 4, and 25
    // > 25 is no hit.
    if (halfHeight > v || halfWidth > u) return true;
    const float cornerU = u - halfWidth;
    const float cornerV = v - halfHeight;
    return r * r > cornerU * cornerU + cornerV * cornerV;
}

bool testHit(Shape& a, Shape& b, float ax, float ay, float bx, float by) {
    // The larger id goes first; the positions travel with their shapes.
    if (a.kind < b.kind) return testHit(b, a, bx, by, ax, ay);
    // Here a.kind is at least b.kind, so a circle in a means a circle in b as well. Each recursive
    // call below removes one wrapper and orders the pair again, so wrappers on both sides are
    // worked off in turn.
    switch (a.kind) {
    case Shape::kCircle:
        return circleCircle(static_cast<Circle&>(a), static_cast<Circle&>(b), ax, ay, bx, by);
    case Shape::kRectangle:
        // A rectangle pair never hits; no such pair meets in play.
        if (b.kind != Shape::kCircle) return false;
        return rectangleCircle(static_cast<Rectangle&>(a), static_cast<Circle&>(b), ax, ay, bx, by);
    case Shape::kGap: {
        const GapShape& gap = static_cast<GapShape&>(a);
        if (!gap.inner) return false;
        return testHit(*gap.inner, b, ax + gap.turnedX, ay + gap.turnedY, bx, by);
    }
    case Shape::kPlural:
        for (const Vesk::Ptr<Shape, 0>& child : static_cast<PluralShape&>(a).children)
            if (child && testHit(*child, b, ax, ay, bx, by)) return true;
        return false;
    default:
        return false;
    }
}

} // namespace

bool TestHit(const Vesk::Ptr<Shape, 0>& a, const Vesk::Ptr<Shape, 0>& b, float ax, float ay,
             float bx, float by) {
    // An empty handle counts as no hit.
    if (!a || !b) return false;
    return testHit(*a, *b, ax, ay, bx, by);
}

} // namespace Qor
