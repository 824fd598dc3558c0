// What this layer needs to be told that Windows knows by itself: the size the program draws at,
// which is the one fullscreen display mode offered (shown scaled to the real display).
#pragma once

#include "windef.h"

// Until called, the mode has the desktop's size.
void WINAPI LayerSetFullscreenModeSize(UINT width, UINT height);
