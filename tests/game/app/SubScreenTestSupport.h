// Helpers of the title's sub-screen tests: keys held from a list, and a parent screen that counts
// the calls it gets when a child starts to leave.
#pragma once

#include <cstring>
#include <vector>

#include "ScreenTestSupport.h"

namespace ScreenTesting {

inline void HoldKeyList(const std::vector<int>& keys) {
    Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    std::memcpy(k->previous, k->current, sizeof k->current);
    std::memset(k->current, 0, sizeof k->current);
    for (int key : keys)
        k->current[key] = 0x80;
}

// One frame of pad buttons held, as HoldKeyList does for keys.
inline void HoldButtons(const std::vector<int>& buttons) {
    Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    std::memcpy(j->previous, j->current, sizeof j->current);
    std::memset(j->current, 0, sizeof j->current);
    for (int b : buttons)
        j->current[b] = 0x80;
}

} // namespace ScreenTesting
