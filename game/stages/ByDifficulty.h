// The value of a difficulty triple: EASY, NORMAL and HARD, for the run an object belongs to.
#pragma once

#include "game/engine/GamePanelProxy.h"

namespace Qor {

// A difficulty above HARD takes the HARD value, one below EASY the EASY value.
template <class T> T ByDifficulty(const GamePanelProxy& of, T easy, T normal, T hard) {
    const int32_t d = of.GetDifficulty();
    return d <= 0 ? easy : d == 1 ? normal : hard;
}

} // namespace Qor
