#include "game/engine/Angle.h"

#include <cmath>

#include "game/engine/DetMath.h"

namespace Qor {
namespace {

constexpr float kHalfPi = 1.57079637f;
constexpr float kOneOver180 = 0.0055555557f;

} // namespace

Angle::Angle(float degrees) {
    const float r = (degrees * kPi) * kOneOver180;
    if (r == 0.0f) return; // the default value, both forms
    radians = r;
    hasCosSin = false;
}

Angle::Angle(float x, float y, bool isUnit) {
    if (isUnit) {
        cos = x;
        sin = y;
        hasRadians = false;
        return;
    }
    // Exact comparisons: a component of -0 takes the axis branch.
    if (x == 0.0f && y == 0.0f) return; // the default value
    if (x == 0.0f && y > 0.0f) {
        setAxis(kHalfPi, 0.0f, 1.0f);
        return;
    }
    if (x == 0.0f && y < 0.0f) {
        setAxis(-kHalfPi, 0.0f, -1.0f);
        return;
    }
    if (y == 0.0f && x > 0.0f) return;
    if (y == 0.0f && x < 0.0f) {
        setAxis(kPi, -1.0f, 0.0f);
        return;
    }
    float sumOfSquares = x * x + y * y;
    // Squares that underflow or overflow would give a vector that is not of unit length; a power
    // of two keeps the direction. Ordinary play-field vectors never take this branch.
    if (std::isfinite(x) && std::isfinite(y) &&
        (sumOfSquares < 0x1p-126f || sumOfSquares == INFINITY)) {
        const float scale = sumOfSquares < 0x1p-126f ? 0x1p100f : 0x1p-100f;
        x *= scale;
        y *= scale;
        sumOfSquares = x * x + y * y;
    }
    const float length = std::sqrt(sumOfSquares);
    const float inv = 1.0f / length;
    cos = x * inv;
    sin = y * inv;
    hasRadians = false;
}

void Angle::setAxis(float r, float c, float s) {
    radians = r;
    cos = c;
    sin = s;
}

Angle Angle::FromRadians(float radians) {
    Angle a;
    a.radians = radians;
    a.hasCosSin = false;
    return a;
}

float Angle::GetRadians() {
    if (!hasRadians) {
        radians = float(DetMath::Atan2(double(sin), double(cos)));
        hasRadians = true;
    }
    return radians;
}

float Angle::GetCos() {
    cacheCosSin();
    return cos;
}

float Angle::GetSin() {
    cacheCosSin();
    return sin;
}

void Angle::cacheCosSin() {
    if (hasCosSin) return;
    DetMath::SinCos(radians, sin, cos);
    hasCosSin = true;
}

Angle& Angle::operator+=(Angle& b) {
    if (hasRadians && b.hasRadians) {
        radians = radians + b.radians;
        hasCosSin = false;
        return *this;
    }
    cacheCosSin();
    b.cacheCosSin();
    // Locals first: b may be this very angle.
    const float c = cos * b.cos - sin * b.sin;
    const float s = cos * b.sin + sin * b.cos;
    cos = c;
    sin = s;
    hasRadians = false;
    return *this;
}

Angle Angle::operator+(Angle& b) const {
    Angle sum = *this;
    sum += b;
    return sum;
}

Angle& Angle::operator-=(const Angle& b) {
    if (hasRadians && b.hasRadians) {
        radians = radians + (-b.radians);
        hasCosSin = false;
        return *this;
    }
    Angle local = b;
    cacheCosSin();
    local.cacheCosSin();
    const float c = cos * local.cos + sin * local.sin;
    const float s = sin * local.cos - cos * local.sin;
    cos = c;
    sin = s;
    hasRadians = false;
    return *this;
}

} // namespace Qor
