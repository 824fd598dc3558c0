/*
 * Translates between SDL key positions and virtual-key codes through one table of ranges, in which
 * both numberings rise in step. Both directions scan the table from the top and take the first
 * matching row, so row order matters when several positions share a code: VK_RETURN leads back to
 * the main Return key, not the keypad's Enter. Zero means no match either way.
 */
#include "keys.h"

#include <SDL.h>

namespace window {
namespace {

// Both ends are inclusive. The digit 0 needs its own row because SDL places it after 9, while its
// key code comes before '1'.
struct KeyRange {
    int firstScancode;
    int lastScancode;
    UINT firstKey;
};

// Positions of a US layout; the game's keyboard reads positions, not characters.
constexpr KeyRange kRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, 'A'},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, '1'},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, VK_F1},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
};

} // namespace

UINT VirtualKeyOf(int scancode) {
    for (const KeyRange& r : kRanges)
        if (scancode >= r.firstScancode && scancode <= r.lastScancode)
            return r.firstKey + UINT(scancode - r.firstScancode);
    return 0;
}

int ScancodeOf(UINT key) {
    for (const KeyRange& r : kRanges) {
        UINT last = r.firstKey + UINT(r.lastScancode - r.firstScancode);
        if (key >= r.firstKey && key <= last) return r.firstScancode + int(key - r.firstKey);
    }
    return 0;
}

} // namespace window
