// What the stage-2 boss's tests share: the objects of one class in a list, and the check that a
// phase fires without a shot sound.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/bosses/PhaseRunner.h"

namespace Boss2Testing {

template <class T, class List> std::vector<T*> OfClass(const List& list) {
    std::vector<T*> found;
    for (auto* object : list)
        if (auto* t = dynamic_cast<T*>(object)) found.push_back(t);
    return found;
}

// Pick-ups may sound; no shot may.
inline void ExpectNoShotSound(const PhaseTesting::PhaseRunner& runner) {
    for (const SceneTesting::Heard& h : runner.scene.heard)
        EXPECT_NE(h.name.rfind("sound/shot", 0), 0u) << h.step << " " << h.name;
}

} // namespace Boss2Testing
