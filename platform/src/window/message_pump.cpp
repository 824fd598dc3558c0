// The message queue of the windows: SDL events turned into window messages, and their dispatch.
#include "message_pump.h"

#include <windows.h>

#include <SDL.h>

#include "kernel/message_queue.h"
#include "key_state.h"
#include "keys.h"
#include "window_table.h"

namespace window {
namespace {

// Window messages go to the main thread's queue, where PeekMessageW finds them.
void post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    kernel::PostToMainQueue(msg);
}

// Repeat count 1, the position's code, bit 29 with Alt held, bit 30 when the key was already
// down (repeats and releases), bit 31 on release.
LPARAM keyParam(const SDL_KeyboardEvent& key, bool alt) {
    uint32_t bits = 1u | (uint32_t(key.keysym.scancode & 0xFF) << 16);
    if (alt) bits |= 1u << 29;
    if (key.type == SDL_KEYUP)
        bits |= (1u << 30) | (1u << 31);
    else if (key.repeat)
        bits |= 1u << 30;
    return LPARAM(bits);
}

void translateKey(const SDL_KeyboardEvent& key) {
    Window* w = FindWindowBySdlId(key.windowID);
    UINT vk = VirtualKeyOf(key.keysym.scancode);
    if (!w || !w->alive || vk == 0) return;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    bool system = alt || vk == VK_F10;
    UINT message = key.type == SDL_KEYDOWN ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                           : (system ? WM_SYSKEYUP : WM_KEYUP);
    post(w->handle, message, vk, keyParam(key, alt));
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    Window* w = FindWindowBySdlId(event.windowID);
    if (!w || !w->alive) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        post(w->handle, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!w->focusPinned) w->focus = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (w->focusPinned) break;
        w->focus = false;
        ReleaseAllKeys();
        break;
    default:
        break;
    }
}

// SDL_QUIT comes from the window manager or from SIGINT/SIGTERM: every window is asked to close.
void translateQuit() {
    for (Window* w : AllWindows())
        if (w->alive) post(w->handle, WM_CLOSE, 0, 0);
}

void pumpSdl() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            KeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            translateKey(event.key);
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(event.window);
            break;
        case SDL_QUIT:
            translateQuit();
            break;
        default:
            break;
        }
    }
}

} // namespace

void InstallPump() {
    kernel::SetMessagePump(pumpSdl);
}

} // namespace window

// Key messages produce no character messages: nothing reads them.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
    window::Window* w = msg ? window::FindWindow(msg->hwnd) : nullptr;
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = WPARAM(exitCode);
    kernel::PostToOwnQueue(msg);
}
