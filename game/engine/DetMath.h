// Sine, cosine and arctangent of the simulation: fixed algorithms in plain IEEE arithmetic, so a
// replay gives the same bits on every x86-64 CPU and C library.
#pragma once

#include <cfloat>

// Every float operation must round to float on its own; extended evaluation would change replays.
static_assert(FLT_EVAL_METHOD == 0, "the simulation needs per-operation float rounding");

namespace Qor::DetMath {

// Within one unit in the last place of the correctly rounded result, for every float.
float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sin, float& cos);

// Within one unit in the last place of the correctly rounded result; the C library's values for
// zeros, infinities and NaN.
double Atan2(double y, double x);

} // namespace Qor::DetMath
