// What the menu screens share beyond the fade: the cursor of a few entries, and the change of
// scene that closes every screen for the next one.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Frame.h"
#include "framework/game/Panel.h"
#include "game/app/config/MenuInput.h"

namespace Qor {

// Up first, then Down, one entry each, wrapping at both ends; both may act in one frame.
inline void MoveCursorUpDown(int32_t& cursor, int32_t entries) {
    if (IsMenuUpPressed() && --cursor < 0) cursor = entries - 1;
    if (IsMenuDownPressed() && ++cursor >= entries) cursor = 0;
}

// Every panel closed, then next pushed alone.
inline void ChangeScene(Vesk::Ptr<Vesk::Game::Panel> next) {
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    app->CloseAllPanels();
    app->AddPanel(std::move(next));
}

} // namespace Qor
