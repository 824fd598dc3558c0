// DirectInput key codes of SDL key positions.
#pragma once

#include <windows.h>

namespace dinput {

// 0 for positions DirectInput has no code for.
BYTE KeyCodeOf(int sdlScancode);

} // namespace dinput
