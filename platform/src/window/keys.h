// Virtual-key codes of SDL key positions, for the key messages of a window.
#pragma once

#include <windows.h>

namespace window {

// 0 for keys the messages do not name.
UINT VirtualKeyOf(int sdlScancode);
// The first key position giving that virtual key; 0 when none does.
int ScancodeOf(UINT virtualKey);

} // namespace window
