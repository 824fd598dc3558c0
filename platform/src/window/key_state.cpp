// Key positions held down and the keyboard state by virtual-key code derived from them.
#include "key_state.h"

#include <SDL.h>

#include <array>

#include "kernel/errors.h"
#include "keys.h"

namespace window {
namespace {

struct KeyState {
    // Indexed by SDL scancode, not by virtual key, so both Shift keys are tracked separately.
    std::array<bool, SDL_NUM_SCANCODES> down{};
    // Bit 0 of each virtual key's byte: flipped by each press, repeats excluded.
    std::array<BYTE, 256> toggles{};
};

KeyState& state() {
    static KeyState keys;
    return keys;
}

} // namespace

void KeyEvent(int scancode, bool down, bool repeat) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return;
    KeyState& keys = state();
    // A press counts only if the key was up before, so a second down event without a release does
    // not flip the toggle back.
    if (down && !repeat && !keys.down[size_t(scancode)]) {
        UINT side = SideVirtualKeyOf(scancode);
        if (side) {
            keys.toggles[side] ^= 1;
            // For a key without a side-specific code both codes are equal, and a second flip would
            // cancel the first.
            if (GenericVirtualKey(side) != side) keys.toggles[GenericVirtualKey(side)] ^= 1;
        }
    }
    keys.down[size_t(scancode)] = down;
}

void ReleaseAllKeys() {
    state().down.fill(false);
}

bool IsKeyDown(int scancode) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return false;
    return state().down[size_t(scancode)];
}

} // namespace window

BOOL WINAPI GetKeyboardState(LPBYTE keyState) {
    if (!keyState)
        return kernel::Fail("GetKeyboardState", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    const window::KeyState& keys = window::state();
    for (int i = 0; i < 256; ++i)
        keyState[i] = keys.toggles[size_t(i)];
    // Held keys are added over the toggle bits: a held key with its toggle set reads 0x81. Either
    // Shift key also sets the generic VK_SHIFT entry.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        if (!keys.down[size_t(sc)]) continue;
        UINT side = window::SideVirtualKeyOf(sc);
        if (!side) continue;
        keyState[side] |= 0x80;
        keyState[window::GenericVirtualKey(side)] |= 0x80;
    }
    return TRUE;
}
