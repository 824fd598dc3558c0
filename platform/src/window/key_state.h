// The keys held down, as the window pump has read them from SDL's key events. Main thread only.
#pragma once

#include <windows.h>

namespace window {

// Records one key event by position (an SDL scancode).
void KeyEvent(int scancode, bool down, bool repeat);
// The window lost focus: no key is down any more (toggles stay).
void ReleaseAllKeys();
bool IsKeyDown(int scancode);

} // namespace window
