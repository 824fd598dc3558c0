// The system keyboard: key positions from the window pump, as DirectInput key codes.
#include <cstring>

#include "dinput_device.h"
#include "dinput_keys.h"
#include "window/key_state.h"

namespace dinput {

void KeyboardDevice::ReadState(void* data) {
    BYTE* keys = static_cast<BYTE*>(data);
    std::memset(keys, 0, 256);
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        BYTE code = KeyCodeOf(scancode);
        if (code && window::IsKeyDown(scancode)) keys[code] = 0x80;
    }
}

} // namespace dinput
