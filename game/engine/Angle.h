// Heading of the play field, held as radians, as a unit vector, or both; each form is computed
// from the other only when asked for. x runs right and y down, so pi/2 points down.
#pragma once

#include <cstdint>

namespace Qor {

// Pi in single precision, as every heading of the play field uses it.
inline constexpr float kPi = 3.14159274f;

class Angle {
public:
    // Angle 0 with both forms.
    Angle() = default;
    // From degrees; exactly 0 (either sign) gives the default angle with both forms.
    explicit Angle(float degrees);
    // From a vector. isUnit: (x, y) is taken as (cos, sin) unchanged. Otherwise the vector is
    // normalised; on the axes the exact values and radians are set.
    Angle(float x, float y, bool isUnit);
    // Radians only, never special-cased.
    static Angle FromRadians(float radians);

    // The accessors cache the form they compute, which can change the road a later += takes.
    float GetRadians();
    float GetCos();
    float GetSin();

    // Both in radians: radians add and the vector is dropped. Otherwise the vectors multiply as
    // complex numbers (computed where missing, into b too) and the radians are dropped.
    Angle& operator+=(Angle& b);
    Angle operator+(Angle& b) const;
    // As +=, with b negated; b is never written.
    Angle& operator-=(const Angle& b);

    float radians = 0.0f;
    float cos = 1.0f;
    float sin = 0.0f;
    bool hasRadians = true;
    bool hasCosSin = true;

private:
    void cacheCosSin();
    void setAxis(float r, float c, float s);
};

} // namespace Qor
