// Window events for tests, pushed into SDL's queue so they take the same path as real ones.
#include <SDL.h>

#include "key_state.h"
#include "keys.h"
#include "platform_test.h"
#include "window_internal.h"
#include "window_table.h"

// Lets tests drive a window by its handle. The Post functions build a zeroed SDL event, address it
// by SDL window id and queue it, so it takes effect only when the queue is read; SetFocus changes
// the window's entry at once. A handle that has no window behind it is ignored.
void PlatformTest::PostWindowClose(HWND handle) {
    SDL_Window* sdl = window::SdlWindow(handle);
    if (!sdl) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(sdl);
    SDL_PushEvent(&event);
}

void PlatformTest::PostKey(HWND handle, UINT virtualKey, bool down, bool alt, bool repeat) {
    SDL_Window* sdl = window::SdlWindow(handle);
    if (!sdl) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(sdl);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = SDL_Scancode(window::ScancodeOf(virtualKey));
    // Derived from the scancode through the current key layout, so the scancode has to be set
    // first.
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&event);
}

// Takes the scancode as given, without PostKey's virtual-key lookup; repeat and modifiers stay
// zero.
void PlatformTest::PostKeyPosition(HWND handle, int scancode, bool down) {
    SDL_Window* sdl = window::SdlWindow(handle);
    if (!sdl) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(sdl);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    SDL_PushEvent(&event);
}

void PlatformTest::SetFocus(HWND handle, bool focused) {
    window::Window* w = window::FindWindow(handle);
    if (!w) return;
    w->focusPinned = true;
    // Keys are released only on the step from focused to unfocused, so the old state is tested
    // before it is overwritten.
    if (w->focus && !focused) window::ReleaseAllKeys();
    w->focus = focused;
}
