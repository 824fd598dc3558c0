#include "game/engine/DetMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace Qor::DetMath;

// Distance in representable values; +0 and -0 are the same point.
int64_t ordered(float f) {
    const int32_t i = std::bit_cast<int32_t>(f);
    return i < 0 ? -int64_t(i & 0x7FFFFFFF) : i;
}
int64_t ordered(double d) {
    const int64_t i = std::bit_cast<int64_t>(d);
    return i < 0 ? -(i & 0x7FFFFFFFFFFFFFFF) : i;
}
template <class F> int64_t ulpDistance(F a, F b) {
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Long double carries 11 more bits than double, so rounding it gives the correctly rounded
// result except in cases far rarer than the sweeps below can meet.
float referenceSin(float x) {
    return float(sinl(static_cast<long double>(x)));
}
float referenceCos(float x) {
    return float(cosl(static_cast<long double>(x)));
}
double referenceAtan2(double y, double x) {
    return double(atan2l(static_cast<long double>(y), static_cast<long double>(x)));
}

// Checks one argument, stopping the sweep's reports after a few failures.
struct SinCosChecker {
    int failures = 0;
    void check(float x) {
        if (failures > 10) return;
        const float s = Sin(x);
        const float c = Cos(x);
        float ss, cc;
        SinCos(x, ss, cc);
        const bool ok = ulpDistance(s, referenceSin(x)) <= 1 &&
                        ulpDistance(c, referenceCos(x)) <= 1 &&
                        std::bit_cast<uint32_t>(ss) == std::bit_cast<uint32_t>(s) &&
                        std::bit_cast<uint32_t>(cc) == std::bit_cast<uint32_t>(c);
        if (ok) return;
        ++failures;
        ADD_FAILURE() << "x = " << std::hexfloat << x << " sin " << s << " (C library "
                      << referenceSin(x) << ") cos " << c << " (" << referenceCos(x) << ") SinCos "
                      << ss << ", " << cc;
    }
};

TEST(DetMath, SinCosSweepMatchesTheCLibrary) {
    SinCosChecker checker;
    // Every 4099th float of either sign, over the whole finite range.
    for (uint32_t b = 0; b < 0x7F800000u; b += 4099) {
        checker.check(std::bit_cast<float>(b));
        checker.check(-std::bit_cast<float>(b));
    }
    // The floats around multiples of pi/2, where the reduction cancels most bits.
    for (int k = 1; k <= 2000; ++k) {
        const float centre = float(k * 1.5707963267948966);
        uint32_t b = std::bit_cast<uint32_t>(centre) - 32;
        for (int i = 0; i < 64; ++i)
            checker.check(std::bit_cast<float>(b++));
    }
    // Both sides of the switch between the two reductions, and the smallest arguments.
    for (const float edge : {0x1p28f, 0x1p-12f, std::numeric_limits<float>::denorm_min()}) {
        uint32_t b = std::bit_cast<uint32_t>(edge) - 500;
        for (int i = 0; i < 1000; ++i)
            checker.check(std::bit_cast<float>(b++));
    }
    EXPECT_EQ(checker.failures, 0);
}

TEST(DetMath, SinCosSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(std::bit_cast<uint32_t>(Sin(-0.0f)), 0x80000000u);
    EXPECT_EQ(Cos(-0.0f), 1.0f);
    EXPECT_EQ(Sin(-0x1p-149f), -0x1p-149f);
    for (const float x : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(Sin(x))) << x;
        EXPECT_TRUE(std::isnan(Cos(x))) << x;
        float s, c;
        SinCos(x, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
    }
}

// Our own bits, all of them the correctly rounded results: a change of algorithm that moves
// any of them changes replays.
TEST(DetMath, ExactBits) {
    struct Case {
        uint32_t x, sin, cos;
    } cases[] = {
        {0x3F800000u, 0x3F576AA4u, 0x3F0A5140u}, // 1
        {0x3F000000u, 0x3EF57744u, 0x3F60A940u}, // 0.5
        {0x3F490FDBu, 0x3F3504F3u, 0x3F3504F3u}, // pi/4
        {0x3FC90FDBu, 0x3F800000u, 0xB33BBD2Eu}, // pi/2
        {0x40490FDBu, 0xB3BBBD2Eu, 0xBF800000u}, // pi
        {0x40C90FDBu, 0x343BBD2Eu, 0x3F800000u}, // 2 pi
        {0xC0200000u, 0xBF193578u, 0xBF4D17BFu}, // -2.5
        {0x42C80000u, 0xBF01A12Eu, 0x3F5CC0EEu}, // 100
        {0x49742400u, 0xBEB33259u, 0x3F6FCEFDu}, // 1e6
        {0x7149F2CAu, 0xBF4A89B0u, 0xBF1C9222u}, // 1e30
        {0x7F61B1E6u, 0x3F5FF9C4u, 0xBEF7F57Cu}, // 3e38
    };
    for (const Case& c : cases) {
        const float x = std::bit_cast<float>(c.x);
        EXPECT_EQ(std::bit_cast<uint32_t>(Sin(x)), c.sin) << std::hexfloat << x;
        EXPECT_EQ(std::bit_cast<uint32_t>(Cos(x)), c.cos) << std::hexfloat << x;
    }

    struct Atan2Case {
        double y, x, expected;
    } atanCases[] = {
        {1.0, 1.0, 0x1.921fb54442d18p-1},   {double(0.8f), double(0.6f), 0x1.dac66fefb54ecp-1},
        {1.0, -1.0, 0x1.2d97c7f3321d2p+1},  {1e-300, 1.0, 0x1.56e1fc2f8f359p-997},
        {1.0, 1e-10, 0x1.921fb543d4de0p+0}, {-0.5, -2.0, -0x1.72c43f4b1650ap+1},
    };
    for (const Atan2Case& c : atanCases)
        EXPECT_EQ(std::bit_cast<uint64_t>(Atan2(c.y, c.x)), std::bit_cast<uint64_t>(c.expected))
            << std::hexfloat << c.y << ", " << c.x;
}

uint64_t splitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

TEST(DetMath, Atan2SweepMatchesTheCLibrary) {
    uint64_t state = 1;
    int failures = 0;
    auto check = [&](double y, double x) {
        if (failures > 10 || !std::isfinite(y) || !std::isfinite(x)) return;
        const double ours = Atan2(y, x);
        if (ulpDistance(ours, referenceAtan2(y, x)) <= 1) return;
        ++failures;
        ADD_FAILURE() << std::hexfloat << "atan2(" << y << ", " << x << ") = " << ours
                      << ", C library " << referenceAtan2(y, x);
    };
    for (int i = 0; i < 300000; ++i) {
        // Float pairs, as headings hand them over, over the whole float range.
        check(std::bit_cast<float>(uint32_t(splitMix(state))),
              std::bit_cast<float>(uint32_t(splitMix(state))));
        // Unit vectors of every direction.
        const float a = float(i) * 0.0000210734f;
        check(double(Sin(a)), double(Cos(a)));
        // Doubles with ratios near 1 and near the series and table boundaries.
        const double m = double(splitMix(state) >> 11) * 0x1p-53;
        const int e = int(splitMix(state) % 40) - 32;
        check(std::ldexp(m, e) * ((i & 1) ? -1.0 : 1.0), (i & 2) ? -1.0 : 1.0);
        // Any two doubles.
        check(std::bit_cast<double>(splitMix(state)), std::bit_cast<double>(splitMix(state)));
    }
    EXPECT_EQ(failures, 0);
}

TEST(DetMath, Atan2SpecialValuesAreTheCLibrarys) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, 0x1p-1074, -0x1p1023};
    for (const double y : values)
        for (const double x : values)
            EXPECT_EQ(std::bit_cast<uint64_t>(Atan2(y, x)),
                      std::bit_cast<uint64_t>(std::atan2(y, x)))
                << std::hexfloat << y << ", " << x;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Atan2(nan, 1.0)));
    EXPECT_TRUE(std::isnan(Atan2(1.0, nan)));
}

} // namespace
