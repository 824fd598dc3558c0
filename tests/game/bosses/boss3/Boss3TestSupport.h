// What the final boss's tests share on the phase runner: spawns of one kind, headings compared
// round the circle, and the live shots of one class.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/engine/GamePanel.h"
#include "game/engine/Shot.h"
#include "tests/game/bosses/PhaseRunner.h"

namespace Boss3Testing {

inline std::vector<PhaseTesting::Spawn> OfKind(const std::vector<PhaseTesting::Spawn>& spawns,
                                               int32_t kind) {
    std::vector<PhaseTesting::Spawn> found;
    for (const PhaseTesting::Spawn& s : spawns)
        if (s.kind == kind) found.push_back(s);
    return found;
}

// b - a in degrees, in -180 ... 180.
inline float Turn(float a, float b) {
    return std::remainder(b - a, 360.0f);
}

// The enemy shots of class T now in the list, in list order.
template <class T> std::vector<T*> ShotsOf(Qor::GamePanel& game) {
    std::vector<T*> found;
    for (Qor::Shot* shot : game.enemyShots)
        if (auto* t = dynamic_cast<T*>(shot)) found.push_back(t);
    return found;
}

} // namespace Boss3Testing
