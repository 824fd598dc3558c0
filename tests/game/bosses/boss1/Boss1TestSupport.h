// What the stage-1 boss's tests share on the phase runner: spawns picked by kind, headings
// compared round the circle, and the float just below a threshold.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/game/bosses/PhaseRunner.h"

namespace Boss1Testing {

inline std::vector<PhaseTesting::Spawn> OfKind(const std::vector<PhaseTesting::Spawn>& spawns,
                                               int32_t kind) {
    std::vector<PhaseTesting::Spawn> found;
    for (const PhaseTesting::Spawn& s : spawns)
        if (s.kind == kind) found.push_back(s);
    return found;
}

// b - a in degrees, in (-180, 180].
inline float Turn(float a, float b) {
    const float d = std::remainder(b - a, 360.0f);
    return d == -180.0f ? 180.0f : d;
}

// The heading in degrees from (x, y) to (tx, ty), as a spawn reports it.
inline float DegreesTo(float x, float y, float tx, float ty) {
    Qor::Angle aim(tx - x, ty - y, false);
    return aim.GetRadians() * (180.0f / Qor::kPi);
}

inline float Below(float threshold) {
    return std::nextafter(threshold, 0.0f);
}

// The steps in [from, to] in which spawns of the class (and kind, unless -1) were handed over.
inline std::vector<int32_t> StepsOf(const PhaseTesting::PhaseRunner& runner,
                                    const std::string& type, int32_t kind, int32_t from,
                                    int32_t to) {
    std::vector<int32_t> steps;
    for (const PhaseTesting::Spawn& s : runner.spawns)
        if (s.added.type == type && (kind < 0 || s.kind == kind) && s.added.step >= from &&
            s.added.step <= to && (steps.empty() || steps.back() != s.added.step))
            steps.push_back(s.added.step);
    return steps;
}

} // namespace Boss1Testing
