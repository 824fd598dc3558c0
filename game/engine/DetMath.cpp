// Single-precision sine and cosine are evaluated in double (reduction and polynomial), which
// leaves far more accuracy than the float result needs; checked against long double for every
// float. The arctangent carries a double-double remainder, so the final rounding is its only
// sizeable error. The constants come from tools/gen-detmath-constants.py.
#include "game/engine/DetMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qor::DetMath {
namespace {

// pi/2 ~ kPio2a + kPio2b; kPio2a has 33 significant bits, so k * kPio2a is exact for every k the
// double reduction meets.
constexpr double kPio2a = 0x1.921fb54400000p+0;
constexpr double kPio2b = 0x1.0b4611a626331p-34;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Adding and subtracting this rounds a double below 2^51 to an integer (round to nearest even).
constexpr double kRoundToInt = 0x1.8p52;

// Bits of 2/pi after the binary point, 64 to a word, most significant first, after one word of
// the zeros before the point.
constexpr uint64_t kTwoOverPiBits[] = {
    0x0000000000000000u, 0xA2F9836E4E441529u, 0xFC2757D1F534DDC0u, 0xDB6295993C439041u,
    0xFE5163ABDEBBC561u, 0xB7246E3A424DD2E0u, 0x06492EEA09D1921Cu,
};

// Float bit patterns of the range limits, compared on the magnitude's bits.
constexpr uint32_t kTinyBits = 0x39800000u;      // 2^-12: below, sin x rounds to x, cos x to 1
constexpr uint32_t kQuarterPiBits = 0x3F490FDBu; // float pi/4, just above it: no reduction below
constexpr uint32_t kLargeBits = 0x49800000u;     // 2^20: the bit-exact reduction from here
constexpr uint32_t kInfinityBits = 0x7F800000u;

// Near-minimax on |r| <= 0.786, with u = r^2: sin r = r (1 + u P(u)) within 2^-35 relative and
// cos r = 1 + u Q(u) within 2^-31, far inside the float result's half unit. One row per parity
// of the quadrant.
constexpr double kPoly[2][4] = {
    {-0x1.555555545c866p-3, 0x1.11110deb7eef4p-7, -0x1.a013a29ae5232p-13, 0x1.6dbc6beea63eep-19},
    {-0x1.fffffffaa9864p-2, 0x1.55554cb12738ep-5, -0x1.6c0e01ac9a994p-10, 0x1.9a6cf5e9a9119p-16},
};

struct Reduced {
    double r;     // x - quadrant * pi/2, |r| <= pi/4 and a little at the rounding boundary
    int quadrant; // only its low two bits matter
};

// x * 2/pi taken modulo 4 from the integer bits of x and a 128-bit window of 2/pi; the bits of
// 2/pi before the window only add multiples of 4.
Reduced reduceLarge(uint32_t bits) {
    const uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const int exponent = int((bits >> 23) & 0xFFu) - 150; // |x| = mantissa * 2^exponent
    const int start = exponent + 62;                      // first window bit in the table
    const int word = start / 64;
    const int shift = start % 64;
    auto windowWord = [&](int i) {
        const uint64_t high = kTwoOverPiBits[i] << shift;
        return shift ? high | (kTwoOverPiBits[i + 1] >> (64 - shift)) : high;
    };
    const uint64_t windowHigh = windowWord(word);
    const uint64_t windowLow = windowWord(word + 1);
    // Wraps modulo 2^128 on purpose: the top two bits are the quadrant, the rest the fraction.
    const unsigned __int128 product =
        ((unsigned __int128)mantissa * windowHigh << 64) + (unsigned __int128)mantissa * windowLow;
    int quadrant = int(uint64_t(product >> 126));
    const unsigned __int128 fraction = product << 2;
    // A fraction of one half or more belongs to the next quadrant, as a negative remainder.
    if (fraction >> 127) quadrant += 1;
    // The top word carries the sign; the low word adds the bits a tiny remainder needs.
    const double turns = double(int64_t(uint64_t(fraction >> 64))) * 0x1p-64 +
                         double(int64_t(uint64_t(fraction) >> 1)) * 0x1p-127;
    double r = turns * kPio2;
    if (bits >> 31) {
        r = -r;
        quadrant = -quadrant;
    }
    return {r, quadrant};
}

// Round to nearest, ties to even (the default rounding mode), for |v| < 2^30.
int roundToInt(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return int((v + kRoundToInt) - kRoundToInt);
#endif
}

// For magnitudes from pi/4 to 2^20.
Reduced reduce(float x, uint32_t magnitudeBits) {
    if (magnitudeBits >= kLargeBits) return reduceLarge(std::bit_cast<uint32_t>(x));
    const double xd = double(x);
    const int n = roundToInt(xd * kTwoOverPi);
    const double k = double(n);
    return {(xd - k * kPio2a) - k * kPio2b, n};
}

// 1 + u * row(u) by Estrin's scheme, whose dependency chains are shorter than Horner's.
double polynomial(const double* row, double u) {
    const double u2 = u * u;
    const double p = (row[0] + u * row[1]) + u2 * (row[2] + u * row[3]);
    return 1.0 + u * p;
}

uint64_t maskIf(int bit) {
    return uint64_t(0) - uint64_t(bit & 1);
}

// With x = quadrant * pi/2 + r, sin x is +-sin r or +-cos r. The quadrant of a heading is
// unpredictable, so the row, the factor and the sign are chosen without branches.
double sinOfQuadrant(int quadrant, double r) {
    const double w = polynomial(kPoly[quadrant & 1], r * r);
    const uint64_t odd = maskIf(quadrant);
    const uint64_t factor =
        (std::bit_cast<uint64_t>(r) & ~odd) | (std::bit_cast<uint64_t>(1.0) & odd);
    const uint64_t sign = uint64_t(quadrant & 2) << 62;
    return std::bit_cast<double>(std::bit_cast<uint64_t>(std::bit_cast<double>(factor) * w) ^ sign);
}

uint32_t magnitudeBitsOf(float x) {
    return std::bit_cast<uint32_t>(x) & 0x7FFFFFFFu;
}

} // namespace

float Sin(float x) {
    const uint32_t m = magnitudeBitsOf(x);
    if (m < kQuarterPiBits) return m < kTinyBits ? x : float(sinOfQuadrant(0, double(x)));
    if (m >= kInfinityBits) return x - x;
    const Reduced a = reduce(x, m);
    return float(sinOfQuadrant(a.quadrant, a.r));
}

// cos x = sin(x + pi/2).
float Cos(float x) {
    const uint32_t m = magnitudeBitsOf(x);
    if (m < kQuarterPiBits) return m < kTinyBits ? 1.0f : float(sinOfQuadrant(1, double(x)));
    if (m >= kInfinityBits) return x - x;
    const Reduced a = reduce(x, m);
    return float(sinOfQuadrant(a.quadrant + 1, a.r));
}

void SinCos(float x, float& sin, float& cos) {
    const uint32_t m = magnitudeBitsOf(x);
    if (m < kTinyBits) {
        sin = x;
        cos = 1.0f;
        return;
    }
    if (m >= kInfinityBits) {
        sin = cos = x - x;
        return;
    }
    const Reduced a = m < kQuarterPiBits ? Reduced{double(x), 0} : reduce(x, m);
    const double u = a.r * a.r;
    const uint64_t s = std::bit_cast<uint64_t>(a.r * polynomial(kPoly[0], u));
    const uint64_t c = std::bit_cast<uint64_t>(polynomial(kPoly[1], u));
    const uint64_t odd = maskIf(a.quadrant);
    const uint64_t sinBits = ((s & ~odd) | (c & odd)) ^ (uint64_t(a.quadrant & 2) << 62);
    const uint64_t cosBits = ((c & ~odd) | (s & odd)) ^ (uint64_t((a.quadrant + 1) & 2) << 62);
    sin = float(std::bit_cast<double>(sinBits));
    cos = float(std::bit_cast<double>(cosBits));
}

// ---- Arctangent ----
namespace {

constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

// atan(i/64) for i = 8..64 as hi + lo.
constexpr int kAtanTableFirst = 8;
constexpr double kAtanTable[][2] = {
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},  {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},  {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},  {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},  {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},  {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57}, {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57}, {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},  {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56}, {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56},
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56}, {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},  {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57}, {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56}, {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58}, {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56}, {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},  {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},  {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},  {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55}, {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},  {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56}, {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},  {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56}, {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55}, {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// Below this ratio atan z rounds like z itself.
constexpr double kTinyRatio = 0x1p-30;
// Below this ratio the series runs on z directly; above it, on the distance to a table point.
constexpr double kTableStart = 7.5 / 64.0;

// atan(t) - t = t^3 * (-1/3 + t^2/5 - ...): alternating, so truncation stays below the next term.
constexpr double kAtanSeries[] = {
    -1.0 / 3.0, 1.0 / 5.0,   -1.0 / 7.0, 1.0 / 9.0,   -1.0 / 11.0,
    1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0,
};

struct DoubleDouble {
    double hi;
    double lo;
};

DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DoubleDouble split(double a) {
    const double c = 134217729.0 * a; // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b = hi + lo exactly (no fused multiply-add on the baseline CPU).
DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

double seriesTail(double t, int terms) {
    const double t2 = t * t;
    double p = kAtanSeries[terms - 1];
    for (int i = terms - 2; i >= 0; --i)
        p = kAtanSeries[i] + t2 * p;
    return t * t2 * p;
}

// atan(num / den) for finite 0 < num <= den, as an unnormalised hi + lo.
DoubleDouble atanOfRatio(double num, double den) {
    const double ratio = num / den;
    if (ratio < kTinyRatio) return {ratio, 0.0};
    // Powers of two keep the quotient and make the splits below safe from overflow.
    if (den > 0x1p900) {
        num *= 0x1p-1000;
        den *= 0x1p-1000;
    } else if (den < 0x1p-900) {
        num *= 0x1p1000;
        den *= 0x1p1000;
    }
    const double z = num / den;
    const DoubleDouble zd = twoProduct(z, den);
    const double zLo = ((num - zd.hi) - zd.lo) / den; // num - zd.hi is exact
    if (z < kTableStart) return {z, zLo + seriesTail(z, 9)};
    // atan z = atan c + atan((z - c) / (1 + z c)), with c = i/64 nearest to z.
    const int i = int(z * 64.0 + 0.5);
    const double c = double(i) / 64.0;
    const double t = ((z - c) + zLo) / (1.0 + z * c); // z - c is exact
    const double* entry = kAtanTable[i - kAtanTableFirst];
    const DoubleDouble sum = twoSum(entry[0], t);
    return {sum.hi, (sum.lo + seriesTail(t, 4)) + entry[1]};
}

// (hi + lo) + a, or (hi + lo) - a when negate is set, rounded once.
double addToConstant(double hi, double lo, DoubleDouble a, bool negate) {
    const DoubleDouble s = twoSum(hi, negate ? -a.hi : a.hi);
    return s.hi + (s.lo + (negate ? lo - a.lo : lo + a.lo));
}

double atan2Special(double y, double x, double ay, double ax) {
    const bool xNegative = std::signbit(x);
    double magnitude;
    if (ay == 0.0)
        magnitude = xNegative ? kPiHi : 0.0;
    else if (ax == 0.0)
        magnitude = kHalfPiHi;
    else if (ay == ax)
        magnitude = xNegative ? kThreeQuarterPi : kQuarterPi; // both infinite
    else if (ay > ax)
        magnitude = kHalfPiHi;
    else
        magnitude = xNegative ? kPiHi : 0.0;
    return std::signbit(y) ? -magnitude : magnitude;
}

} // namespace

double Atan2(double y, double x) {
    if (x != x || y != y) return x + y;
    const double ax = x < 0.0 ? -x : x;
    const double ay = y < 0.0 ? -y : y;
    constexpr double kInf = __builtin_inf();
    if (ay == 0.0 || ax == 0.0 || ax == kInf || ay == kInf) return atan2Special(y, x, ay, ax);
    const bool steep = ay > ax;
    const DoubleDouble a = steep ? atanOfRatio(ax, ay) : atanOfRatio(ay, ax);
    double result;
    if (!std::signbit(x))
        result = steep ? addToConstant(kHalfPiHi, kHalfPiLo, a, true) : a.hi + a.lo;
    else
        result = steep ? addToConstant(kHalfPiHi, kHalfPiLo, a, false)
                       : addToConstant(kPiHi, kPiLo, a, true);
    return std::signbit(y) ? -result : result;
}

} // namespace Qor::DetMath
