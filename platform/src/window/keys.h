// Virtual-key codes of SDL key positions, for the key messages and the keyboard state of a window.
#pragma once

#include <windows.h>

namespace window {

// The key's own code, telling left and right modifiers apart (VK_LSHIFT, VK_RCONTROL, ...);
// 0 for keys no code names.
UINT SideVirtualKeyOf(int sdlScancode);
// The code key messages carry: modifiers as the generic VK_SHIFT, VK_CONTROL and VK_MENU.
UINT VirtualKeyOf(int sdlScancode);
// The generic code of a side-specific modifier; other codes unchanged.
UINT GenericVirtualKey(UINT sideKey);
// The first key position giving that virtual key (a generic modifier gives the left one); 0 when
// none does.
int ScancodeOf(UINT virtualKey);

} // namespace window
