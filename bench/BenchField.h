// What the play-field benchmarks share: a fixed pseudo-random source, positions wrapped in a
// box, the circles of the flat-array baselines and the percentiles of a run's timings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace BenchField {

inline uint32_t lcg = 1;

// Uniform in [low, high), the same sequence on every run.
inline float NextFloat(float low, float high) {
    lcg = lcg * 1664525u + 1013904223u;
    return low + (high - low) * float(lcg >> 8) * (1.0f / 16777216.0f);
}

inline float Wrap(float v, float low, float high) {
    if (v < low) return v + (high - low);
    if (v > high) return v - (high - low);
    return v;
}

// A circle of the flat-array baselines.
struct Body {
    float x, y, vx, vy, r;
    int32_t frame;
    bool alive;
};

inline bool Circles(const Body& a, const Body& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float sum = a.r + b.r;
    return sum * sum > dx * dx + dy * dy;
}

// The value at that fraction of the sorted timings (0.5: the median).
inline double Percentile(std::vector<double> v, double fraction) {
    std::sort(v.begin(), v.end());
    return v[size_t(double(v.size() - 1) * fraction)];
}

} // namespace BenchField
