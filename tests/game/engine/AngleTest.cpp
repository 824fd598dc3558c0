/*
 * Checks an angle that can hold radians, a cosine and sine pair, or both, with a flag for each
 * form. Construction decides which forms are present, the accessors fill in a missing one, and +=
 * and -= choose between adding radians and multiplying vectors according to what the operands
 * hold. The tests therefore compare flags as well as values, and floats by their bits, because
 * another road to the same angle can round differently. Reading through an accessor changes the
 * object, so the order of calls within a test matters.
 */
#include "game/engine/Angle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "game/engine/DetMath.h"

namespace {

using Qor::Angle;

// Comparing bits tells -0 (0x80000000) from +0, which a float comparison takes as equal, and
// allows no rounding difference.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

constexpr uint32_t kZero = 0x00000000u;
constexpr uint32_t kOne = 0x3F800000u;
constexpr uint32_t kMinusOne = 0xBF800000u;
constexpr uint32_t kHalfPi = 0x3FC90FDBu; // 1.57079637
constexpr uint32_t kMinusHalfPi = 0xBFC90FDBu;
constexpr uint32_t kPi = 0x40490FDBu;    // 3.14159274
constexpr uint32_t kTwoPi = 0x40C90FDBu; // 6.28318548

// Where a flag is false its values are not compared, and the tables write 0 in their place.
struct Expected {
    bool hasRadians;
    bool hasCosSin;
    uint32_t radians; // checked when hasRadians
    uint32_t cos;     // cos and sin checked when hasCosSin
    uint32_t sin;
};

// Reads the fields directly, because GetCos or GetRadians would compute the missing form and
// change the very flags under test.
void expectAngle(const char* name, const Angle& a, const Expected& e) {
    SCOPED_TRACE(name);
    EXPECT_EQ(a.hasRadians, e.hasRadians);
    EXPECT_EQ(a.hasCosSin, e.hasCosSin);
    if (e.hasRadians) {
        EXPECT_EQ(bits(a.radians), e.radians);
    }
    if (e.hasCosSin) {
        EXPECT_EQ(bits(a.cos), e.cos);
        EXPECT_EQ(bits(a.sin), e.sin);
    }
}

// Zero degrees and vectors along an axis get both forms with exact values. Other degrees get
// radians alone, and other vectors cosine and sine alone. A true third argument stores the vector
// as given, even (2, 0), whose length is not 1.
TEST(Angle, Construction) {
    const Expected zero{true, true, kZero, kOne, kZero};
    struct Case {
        const char* name;
        Angle angle;
        Expected expected;
    } cases[] = {
        {"default", Angle(), zero},
        {"0 degrees", Angle(0.0f), zero},
        {"-0 degrees", Angle(-0.0f), zero},
        {"360 degrees has radians only", Angle(360.0f), {true, false, kTwoPi, 0, 0}},
        {"180 degrees", Angle(180.0f), {true, false, kPi, 0, 0}},
        {"degrees that underflow to 0", Angle(1e-45f), zero},
        {"radians 0 is not special", Angle::FromRadians(0.0f), {true, false, kZero, 0, 0}},
        {"zero vector", Angle(0.0f, 0.0f, false), zero},
        {"straight down", Angle(0.0f, 5.0f, false), {true, true, kHalfPi, kZero, kOne}},
        {"straight up", Angle(0.0f, -5.0f, false), {true, true, kMinusHalfPi, kZero, kMinusOne}},
        {"right", Angle(7.0f, 0.0f, false), zero},
        {"left", Angle(-3.0f, 0.0f, false), {true, true, kPi, kMinusOne, kZero}},
        {"-0 x takes the axis branch",
         Angle(-0.0f, 5.0f, false),
         {true, true, kHalfPi, kZero, kOne}},
        {"-0 y takes the axis branch",
         Angle(-3.0f, -0.0f, false),
         {true, true, kPi, kMinusOne, kZero}},
        {"3-4-5 vector", Angle(3.0f, 4.0f, false), {false, true, 0, bits(0.6f), bits(0.8f)}},
        {"unit vector kept unchanged",
         Angle(2.0f, 0.0f, true),
         {false, true, 0, bits(2.0f), kZero}},
        {"unit zero vector kept", Angle(0.0f, 0.0f, true), {false, true, 0, kZero, kZero}},
        // x*x + y*y underflows or overflows in single precision; the direction survives.
        {"tiny vector",
         Angle(0x3p-100f, -0x4p-100f, false),
         {false, true, 0, bits(0.6f), bits(-0.8f)}},
        {"huge vector",
         Angle(-0x3p100f, 0x4p100f, false),
         {false, true, 0, bits(-0.6f), bits(0.8f)}},
    };
    for (const Case& c : cases)
        expectAngle(c.name, c.angle, c.expected);
}

TEST(Angle, NaNStaysOnTheRadiansForm) {
    Angle fromDegrees(NAN);
    EXPECT_TRUE(fromDegrees.hasRadians);
    EXPECT_FALSE(fromDegrees.hasCosSin);
    EXPECT_TRUE(std::isnan(fromDegrees.radians));
    EXPECT_TRUE(std::isnan(fromDegrees.GetCos()));

    // Every comparison with NaN is false, so this vector falls through to the general case, and
    // the missing radians show it.
    Angle fromVector(0.0f, NAN, false); // no axis branch matches
    EXPECT_FALSE(fromVector.hasRadians);
    EXPECT_TRUE(std::isnan(fromVector.cos));
    EXPECT_TRUE(std::isnan(fromVector.sin));
}

TEST(Angle, AccessorsCacheTheMissingForm) {
    Angle a(360.0f);
    // This one call must store the sine too: the next check finds both values and the flag set,
    // though GetSin was never called. The 360 degrees are not reduced to 0.
    EXPECT_EQ(bits(a.GetCos()), bits(Qor::DetMath::Cos(std::bit_cast<float>(kTwoPi))));
    expectAngle("cos computed", a,
                {true, true, kTwoPi, bits(Qor::DetMath::Cos(a.radians)),
                 bits(Qor::DetMath::Sin(a.radians))});

    Angle v(3.0f, 4.0f, false);
    // The arc tangent is taken in double from the stored floats and rounded once at the end. A
    // single precision version could differ in the last bit.
    const float expected = float(Qor::DetMath::Atan2(double(0.8f), double(0.6f)));
    EXPECT_EQ(bits(expected), 0x3F6D6338u); // 0.927295 rounded from the double result
    EXPECT_EQ(bits(v.GetRadians()), bits(expected));
    expectAngle("radians computed", v, {true, true, bits(expected), bits(0.6f), bits(0.8f)});
}

// a += b and a -= b: which road is taken, what is cached where, and the exact result.
TEST(Angle, CompositionRoads) {
    const float ra = 1.0f;
    const float rb = 0.5f;
    float ca, sa, cb, sb;
    // SinCos hands back the sine before the cosine, hence sa ahead of ca.
    Qor::DetMath::SinCos(ra, sa, ca);
    Qor::DetMath::SinCos(rb, sb, cb);

    {
        SCOPED_TRACE("both radians: the radians add and a's cached vector is dropped");
        Angle a = Angle::FromRadians(ra);
        // Fills a's vector first, so that the check below can show that the addition drops it.
        // Kept, it would still describe 1 radian while the sum is 1.5.
        a.GetCos();
        Angle b = Angle::FromRadians(rb);
        a += b;
        expectAngle("a", a, {true, false, bits(1.5f), 0, 0});
        expectAngle("b", b, {true, false, bits(rb), 0, 0});
        EXPECT_EQ(bits(a.GetCos()), bits(Qor::DetMath::Cos(1.5f)));
    }
    {
        SCOPED_TRACE("a vector, b radians: b receives its vector");
        Angle a(ca, sa, true);
        Angle b = Angle::FromRadians(rb);
        a += b;
        // This is the product of two complex numbers, cos(a + b) and sin(a + b). The terms stand
        // in the order that gives the same bits.
        expectAngle("a", a, {false, true, 0, bits(ca * cb - sa * sb), bits(ca * sb + sa * cb)});
        expectAngle("b", b, {true, true, bits(rb), bits(cb), bits(sb)});
    }
    {
        SCOPED_TRACE("a radians, b vector: a loses its radians");
        Angle a = Angle::FromRadians(ra);
        Angle b(cb, sb, true);
        a += b;
        expectAngle("a", a, {false, true, 0, bits(ca * cb - sa * sb), bits(ca * sb + sa * cb)});
    }
    {
        SCOPED_TRACE("operator+ leaves this angle alone but caches into the argument");
        const Angle a(ca, sa, true);
        Angle b = Angle::FromRadians(rb);
        Angle sum = a + b;
        expectAngle("sum", sum, {false, true, 0, bits(ca * cb - sa * sb), bits(ca * sb + sa * cb)});
        expectAngle("a", a, {false, true, 0, bits(ca), bits(sa)});
        expectAngle("b", b, {true, true, bits(rb), bits(cb), bits(sb)});
    }
    {
        SCOPED_TRACE("-= with both radians");
        Angle a = Angle::FromRadians(ra);
        const Angle b = Angle::FromRadians(rb);
        a -= b;
        expectAngle("a", a, {true, false, bits(0.5f), 0, 0});
    }
    {
        SCOPED_TRACE("-= never writes b");
        Angle a(ca, sa, true);
        // Being const, b cannot receive its vector as it does in +=, so the subtraction has to
        // work it out on the side.
        const Angle b = Angle::FromRadians(rb);
        a -= b;
        expectAngle("a", a, {false, true, 0, bits(ca * cb + sa * sb), bits(sa * cb - ca * sb)});
        expectAngle("b", b, {true, false, bits(rb), 0, 0});
    }
    {
        SCOPED_TRACE("adding an angle to itself");
        Angle a(ca, sa, true);
        // Both operands are one object here, so the old cosine is still needed for the sine after
        // the new one is known. Storing it too early would spoil the result.
        a += a;
        expectAngle("a", a, {false, true, 0, bits(ca * ca - sa * sa), bits(ca * sa + sa * ca)});
        Angle r = Angle::FromRadians(ra);
        // The difference is exactly 0 radians, yet it does not get the ready vector that
        // Angle(0.0f) has.
        r -= r;
        expectAngle("r", r, {true, false, kZero, 0, 0});
    }
}

// Once a heading holds only its vector, every later += multiplies, whatever the step holds,
// and the vector is never normalised again.
TEST(Angle, VectorHeadingStaysOnTheComplexRoad) {
    Angle heading(1.0f, 0.0f, true);
    Angle step(3.0f); // radians only; its vector is cached into it on the first turn
    float c = 1.0f;
    float s = 0.0f;
    float stepCos, stepSin;
    Qor::DetMath::SinCos(step.radians, stepSin, stepCos);
    for (int i = 0; i < 1000; ++i) {
        heading += step;
        // Repeats the engine's product in plain floats, with both results computed before either
        // is stored. Rounding errors then build up alike over the 1000 turns, and the final bits
        // must agree.
        const float nc = c * stepCos - s * stepSin;
        const float ns = c * stepSin + s * stepCos;
        c = nc;
        s = ns;
    }
    expectAngle("heading", heading, {false, true, 0, bits(c), bits(s)});
    EXPECT_TRUE(step.hasRadians && step.hasCosSin);
}

} // namespace
