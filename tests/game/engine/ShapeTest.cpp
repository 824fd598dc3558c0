/*
 * Pins down the answers of the hit test between two shapes, each given with its own position, and
 * the way shapes turn and copy. The small helpers build shapes behind shared pointers, so a test
 * can keep hold of an inner shape, put it into a gap or plural shape and then see what the outer
 * one did to it. A turn is stored in the shape, so it has to come before the hit tests it should
 * affect. Many cases sit on or just beside the limit, where a strict and a loose comparison
 * differ.
 */
#include "game/engine/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Qor::Angle;
using Qor::Circle;
using Qor::GapShape;
using Qor::PluralShape;
using Qor::Rectangle;
using Qor::Shape;
using Qor::TestHit;
using ShapePtr = Vesk::Ptr<Shape, 0>;
using ShapeArray = Vesk::Array<ShapePtr, 0>;

ShapePtr circle(float radius) {
    return Vesk::MakePtr<Circle>(radius);
}
ShapePtr rectangle(float width, float height) {
    return Vesk::MakePtr<Rectangle>(width, height);
}
// The parameter is a copy of the caller's pointer, so a caller that passes a named shape still
// shares it with the gap shape afterwards.
ShapePtr gap(ShapePtr inner, float x, float y) {
    return Vesk::MakePtr<GapShape>(std::move(inner), x, y);
}
// Empty pointers are accepted and keep their slot, so the child indexes match the order of the
// list.
ShapePtr plural(std::initializer_list<ShapePtr> children) {
    ShapeArray array = Vesk::MakeArray<ShapePtr>(uint32_t(children.size()));
    uint32_t i = 0;
    for (const ShapePtr& child : children)
        array[i++] = child;
    return Vesk::MakePtr<PluralShape>(array);
}

// The cast is unchecked: the pointer must be non-empty and really hold a Rectangle. The same holds
// for asGap and GapShape.
Rectangle& asRectangle(const ShapePtr& p) {
    return static_cast<Rectangle&>(*p);
}
GapShape& asGap(const ShapePtr& p) {
    return static_cast<GapShape&>(*p);
}

// Circle A of radius 3 at the origin, circle B of radius 1 at (dx, dy).
TEST(TestHit, CircleAgainstCircle) {
    // With R = 3 + 1 = 4, the expected answers follow R * R > dx * dx + 2 * dy, tried only while
    // neither |dx| nor |dy| exceeds R. At (3, 3.4) that is 16 > 9 + 6.8, a hit; at (0, 4.01) the
    // sum would pass, but the box has already refused it.
    struct Case {
        const char* name;
        float dx, dy;
        bool hit;
    } cases[] = {
        {"side by side at R does not hit", 4.0f, 0.0f, false},
        {"just inside", 3.99f, 0.0f, true},
        {"just outside, box", 4.01f, 0.0f, false},
        {"left, touching", -4.0f, 0.0f, false},
        {"left, just inside", -3.99f, 0.0f, true},
        {"below at R: 16 > 8", 0.0f, 4.0f, true},
        {"above at R: 16 > -8", 0.0f, -4.0f, true},
        {"diagonal 4.92 apart hits: 16 > 9 - 7.8", 3.0f, -3.9f, true},
        {"below, past the box", 0.0f, 4.01f, false},
        {"above, past the box", 0.0f, -4.01f, false},
        {"below, far past the box", 0.0f, 5.1f, false},
        {"below right: 16 > 9 + 7.6 fails", 3.0f, 3.8f, false},
        {"below right: 16 > 9 + 6.8", 3.0f, 3.4f, true},
    };
    const ShapePtr a = circle(3.0f);
    const ShapePtr b = circle(1.0f);
    for (const Case& c : cases) {
        // The common offset of (10, 20) shows that only the difference of the positions counts.
        EXPECT_EQ(TestHit(a, b, 10.0f, 20.0f, 10.0f + c.dx, 20.0f + c.dy), c.hit) << c.name;
    }
    // The order of the arguments matters when dy is not 0.
    EXPECT_TRUE(TestHit(a, b, 0.0f, 0.0f, 3.0f, -3.9f));
    // Swapping the pair turns dy from -3.9 into 3.9, and 16 > 9 + 7.8 fails.
    EXPECT_FALSE(TestHit(b, a, 3.0f, -3.9f, 0.0f, 0.0f));
}

// Rectangle 100 x 10 at (5, 7), circle of radius 1 at (5 + dx, 7 + dy).
TEST(TestHit, RectangleAgainstCircle) {
    // The half sides are 50 and 5, so with radius 1 the limits are 51 along the width and 6 across
    // it. Past a corner the distance to the corner decides: at (50.5, 5.5) its square is 0.25 +
    // 0.25 = 0.5, below 1.
    struct Case {
        const char* name;
        float dx, dy;
        bool hit;
    } cases[] = {
        {"inside along the width", 49.0f, 0.0f, true},
        {"end, touching", 51.0f, 0.0f, false},
        {"end, just inside", 50.99f, 0.0f, true},
        {"end, just outside", 51.01f, 0.0f, false},
        {"other end, touching", -51.0f, 0.0f, false},
        {"other end, just inside", -50.99f, 0.0f, true},
        {"side, touching", 0.0f, 6.0f, false},
        {"side, just inside", 0.0f, 5.99f, true},
        {"other side, just inside", 20.0f, -5.99f, true},
        {"side, just outside", 0.0f, 6.01f, false},
        {"corner: 0.5 < 1", 50.5f, 5.5f, true},
        {"corner: 1.28 > 1", 50.8f, 5.8f, false},
        {"centre", 0.0f, 0.0f, true},
    };
    const ShapePtr rect = rectangle(100.0f, 10.0f);
    const ShapePtr ball = circle(1.0f);
    for (const Case& c : cases) {
        EXPECT_EQ(TestHit(rect, ball, 5.0f, 7.0f, 5.0f + c.dx, 7.0f + c.dy), c.hit) << c.name;
        // Unlike two circles, this pair must give the same answer in both orders.
        EXPECT_EQ(TestHit(ball, rect, 5.0f + c.dx, 7.0f + c.dy, 5.0f, 7.0f), c.hit) << c.name;
    }
    // A corner at exactly the radius (3-4-5) does not hit; a little closer it does.
    const ShapePtr big = circle(5.0f);
    // The corner is at (50, 5), which leaves 3 and 4: 9 + 16 equals 5 * 5, and equality is a miss.
    // At 52.9 the sum is 8.41 + 16 = 24.41, a hit.
    EXPECT_FALSE(TestHit(rect, big, 0.0f, 0.0f, 53.0f, 9.0f));
    EXPECT_TRUE(TestHit(rect, big, 0.0f, 0.0f, 52.9f, 9.0f));
    EXPECT_FALSE(TestHit(rect, big, 0.0f, 0.0f, -53.0f, -9.0f));
}

TEST(TestHit, TurnedRectangle) {
    const ShapePtr rect = rectangle(100.0f, 10.0f);
    Angle down(90.0f); // radians only
    // SetAngle works on the caller's Angle and may fill in its cached vector, so it needs a named
    // variable here.
    rect->SetAngle(down);
    Rectangle& r = asRectangle(rect);
    EXPECT_NEAR(r.boundsWidth, 10.0f, 1e-4f);
    EXPECT_NEAR(r.boundsHeight, 100.0f, 1e-4f);
    // The argument received its vector; the stored copy kept the form it arrived in.
    EXPECT_TRUE(down.hasCosSin);
    // This has to be checked before the first hit test, which fills the cache in the stored angle.
    EXPECT_FALSE(r.angle.hasCosSin);

    const ShapePtr ball = circle(1.0f);
    EXPECT_TRUE(TestHit(rect, ball, 0.0f, 0.0f, 0.0f, 50.9f));
    EXPECT_TRUE(r.angle.hasCosSin); // cached by the test
    // Turned by 90 degrees, the long side runs along y: the limits are now 51 in y and 6 in x, so
    // 49 along x, a hit before the turn, misses.
    EXPECT_FALSE(TestHit(rect, ball, 0.0f, 0.0f, 0.0f, 51.1f));
    EXPECT_FALSE(TestHit(rect, ball, 0.0f, 0.0f, 49.0f, 0.0f));
    EXPECT_TRUE(TestHit(rect, ball, 0.0f, 0.0f, 5.9f, 0.0f));

    // At 45 degrees the bounds grow to (100 + 10) / sqrt 2 both ways.
    Angle diagonal(45.0f);
    rect->SetAngle(diagonal);
    EXPECT_NEAR(r.boundsWidth, 77.78175f, 1e-3f);
    EXPECT_NEAR(r.boundsHeight, 77.78175f, 1e-3f);
    // The ball lies about 49.5 from the centre. At (35, 35) that is along the turned width, within
    // its half of 50; at (35, -35) it is all sideways, far past 5 + 1, though the bounds reach
    // about 38.9 each way.
    EXPECT_TRUE(TestHit(rect, ball, 0.0f, 0.0f, 35.0f, 35.0f));
    EXPECT_FALSE(TestHit(rect, ball, 0.0f, 0.0f, 35.0f, -35.0f)); // inside the bounds only
}

TEST(TestHit, RectangleAgainstRectangleNeverHits) {
    const ShapePtr a = rectangle(100.0f, 10.0f);
    const ShapePtr b = rectangle(20.0f, 20.0f);
    // Both centres coincide, so only the pairing of kinds can make this a miss. Wrapping the
    // rectangles below must not change that.
    EXPECT_FALSE(TestHit(a, b, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TestHit(b, a, 1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TestHit(gap(a, 0.0f, 0.0f), plural({b}), 0.0f, 0.0f, 0.0f, 0.0f));
}

// Every pair of kinds at touching, just inside and just outside: a gap shape (offset undone by
// its owner's position) and a plural shape (with an empty child) answer as the shape inside.
TEST(TestHit, EveryPairOfKinds) {
    // The shapes come from functions so that each combination gets fresh ones and no wrapper
    // shares an inner shape with another case. All bases lie on one line with dy 0, where the
    // order of two circles makes no difference.
    struct Base {
        const char* name;
        std::function<ShapePtr()> a, b;
        float dx;
        bool hit;
    } bases[] = {
        {"circles, touching", [] { return circle(3.0f); }, [] { return circle(1.0f); }, 4.0f,
         false},
        {"circles, just inside", [] { return circle(3.0f); }, [] { return circle(1.0f); }, 3.99f,
         true},
        {"circles, just outside", [] { return circle(3.0f); }, [] { return circle(1.0f); }, 4.01f,
         false},
        {"rectangle and circle, touching", [] { return rectangle(100.0f, 10.0f); },
         [] { return circle(1.0f); }, 51.0f, false},
        {"rectangle and circle, just inside", [] { return rectangle(100.0f, 10.0f); },
         [] { return circle(1.0f); }, 50.99f, true},
        {"rectangle and circle, just outside", [] { return rectangle(100.0f, 10.0f); },
         [] { return circle(1.0f); }, 51.01f, false},
        {"circle and rectangle, just inside", [] { return circle(1.0f); },
         [] { return rectangle(100.0f, 10.0f); }, -50.99f, true},
        {"rectangles overlapping", [] { return rectangle(100.0f, 10.0f); },
         [] { return rectangle(10.0f, 10.0f); }, 1.0f, false},
    };
    struct Wrapper {
        const char* name;
        std::function<ShapePtr(ShapePtr)> wrap;
        float shiftX, shiftY; // added to the owner's position so the inner shape stays in place
    } wrappers[] = {
        {"plain", [](ShapePtr s) { return s; }, 0.0f, 0.0f},
        {"gap", [](ShapePtr s) { return gap(std::move(s), 10.0f, 0.0f); }, -10.0f, 0.0f},
        {"plural",
         [](ShapePtr s) {
             // The empty child comes first, so the search has to go past it to reach the real one.
             return plural({ShapePtr(), std::move(s)});
         },
         0.0f, 0.0f},
        {"gap in plural", [](ShapePtr s) { return plural({gap(std::move(s), 0.0f, 30.0f)}); }, 0.0f,
         -30.0f},
    };
    for (const Base& base : bases)
        for (const Wrapper& wa : wrappers)
            for (const Wrapper& wb : wrappers) {
                const std::string name =
                    std::string(base.name) + ": " + wa.name + " against " + wb.name;
                const ShapePtr a = wa.wrap(base.a());
                const ShapePtr b = wb.wrap(base.b());
                // For a gap against a plain shape, the first owner stands at (-10, 0) and its
                // offset of (10, 0) brings the inner shape back to the origin. No angle has been
                // set, so this also needs the offset to be in force from construction.
                EXPECT_EQ(TestHit(a, b, wa.shiftX, wa.shiftY, base.dx + wb.shiftX, wb.shiftY),
                          base.hit)
                    << name;
            }
}

TEST(GapShape, TurnsItsOffset) {
    const ShapePtr g = gap(circle(1.0f), 10.0f, 0.0f);
    Angle down(90.0f);
    g->SetAngle(down);
    // A tolerance is needed because the cosine of 90 degrees need not come out as exactly zero in
    // floats.
    EXPECT_NEAR(asGap(g).turnedX, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(asGap(g).turnedY, 10.0f);
    const ShapePtr ball = circle(1.0f);
    // The inner circle is now at (3, 4 + 10) = (3, 14), and the ball is 1.99 below it with R = 2.
    // The next check puts the ball where the unturned offset would have led.
    EXPECT_TRUE(TestHit(g, ball, 3.0f, 4.0f, 3.0f, 14.0f + 1.99f));
    EXPECT_FALSE(TestHit(g, ball, 3.0f, 4.0f, 13.0f, 4.0f));
}

TEST(GapShape, PassesTheAngleToItsInnerShape) {
    const ShapePtr rect = rectangle(100.0f, 10.0f);
    const ShapePtr g = gap(rect, 0.0f, 0.0f);
    Angle down(90.0f);
    g->SetAngle(down);
    EXPECT_NEAR(asRectangle(rect).boundsWidth, 10.0f, 1e-4f);
}

TEST(Shape, CloneIsDeep) {
    const ShapePtr rect = rectangle(100.0f, 10.0f);
    const ShapePtr original = gap(rect, 10.0f, 0.0f);
    const ShapePtr copy = original->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind, Shape::kGap);
    // A copied pointer would let the turn below reach the original's rectangle too.
    EXPECT_NE(asGap(copy).inner.Get(), rect.Get());
    Angle down(90.0f);
    copy->SetAngle(down);
    EXPECT_NEAR(asRectangle(asGap(copy).inner).boundsWidth, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(asRectangle(rect).boundsWidth, 100.0f); // the original is unturned
    EXPECT_FLOAT_EQ(asGap(original).turnedY, 0.0f);

    // A rectangle's clone keeps its turn.
    const ShapePtr turned = asGap(copy).inner->Clone();
    EXPECT_NEAR(asRectangle(turned).boundsHeight, 100.0f, 1e-4f);
    EXPECT_TRUE(asRectangle(turned).angle.hasRadians);

    const ShapePtr c = circle(2.5f)->Clone();
    EXPECT_EQ(c->kind, Shape::kCircle);
    EXPECT_EQ(static_cast<Circle&>(*c).radius, 2.5f);
}

TEST(PluralShape, EmptyChildrenAreSkippedEverywhere) {
    const ShapePtr empties = plural({ShapePtr(), ShapePtr()});
    // The ball is large and centred on the shape, so a child that counted would be hit.
    const ShapePtr ball = circle(100.0f);
    EXPECT_FALSE(TestHit(empties, ball, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TestHit(plural({}), ball, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(TestHit(plural({ShapePtr(), circle(1.0f)}), ball, 0.0f, 0.0f, 0.0f, 0.0f));
    Angle turn(30.0f);
    empties->SetAngle(turn);
    const ShapePtr copy = empties->Clone();
    ASSERT_TRUE(copy);
    // The clone keeps both empty slots instead of dropping them, so child indexes stay valid
    // across a copy.
    const ShapeArray& children = static_cast<PluralShape&>(*copy).children;
    ASSERT_EQ(children.Count(), 2u);
    EXPECT_FALSE(children[0]);
    EXPECT_FALSE(children[1]);
}

TEST(PluralShape, TurnsAndClonesEveryChild) {
    const ShapePtr rect = rectangle(100.0f, 10.0f);
    const ShapePtr g = gap(circle(1.0f), 10.0f, 0.0f);
    const ShapePtr p = plural({rect, ShapePtr(), g});
    // The clone is taken before the turn, so any child still shared with the original would show
    // the turned values below.
    const ShapePtr copy = p->Clone();
    Angle down(90.0f);
    p->SetAngle(down);
    EXPECT_NEAR(asRectangle(rect).boundsWidth, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(asGap(g).turnedY, 10.0f);

    const ShapeArray& copies = static_cast<PluralShape&>(*copy).children;
    ASSERT_EQ(copies.Count(), 3u);
    EXPECT_NE(copies[0].Get(), rect.Get());
    EXPECT_FALSE(copies[1]);
    EXPECT_FLOAT_EQ(asRectangle(copies[0]).boundsWidth, 100.0f); // cloned before the turn
    EXPECT_FLOAT_EQ(asGap(copies[2]).turnedY, 0.0f);
}

TEST(Shape, KindsAndUnknownIds) {
    // The numbers are spelled out so that reordering or renumbering the kinds fails here.
    EXPECT_EQ(circle(1.0f)->kind, 0);
    EXPECT_EQ(rectangle(1.0f, 1.0f)->kind, 1);
    EXPECT_EQ(gap(circle(1.0f), 0.0f, 0.0f)->kind, 3);
    EXPECT_EQ(plural({})->kind, 5);

    // An id no class carries never hits, in either order.
    const ShapePtr odd = circle(100.0f);
    // Only the field changes; the object is still a circle that would hit at this distance. The
    // miss shows that the stored kind, not the C++ type, selects the test.
    odd->kind = 4;
    const ShapePtr ball = circle(100.0f);
    EXPECT_FALSE(TestHit(odd, ball, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TestHit(ball, odd, 0.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace
