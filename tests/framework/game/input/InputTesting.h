// The Frame's window with the keyboard focus, and a pass of its messages, for the input tests.
#pragma once

#include <windows.h>

#include "framework/game/Frame.h"
#include "platform_test.h"

namespace InputTesting {

inline void PumpFrameMessages() {
    MSG msg;
    HWND window = Vesk::Game::Frame::GetInstance()->window;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline void SetFocus(bool focused) {
    PlatformTest::SetFocus(Vesk::Game::Frame::GetInstance()->window, focused);
    PumpFrameMessages();
}

} // namespace InputTesting
