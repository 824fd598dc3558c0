// The message queue of the windows: SDL events turned into window messages, and their dispatch.
#include <windows.h>

#include <SDL.h>

#include <deque>

#include "keys.h"
#include "window_internal.h"
#include "window_table.h"

namespace window {
namespace {

// Filled and drained by the thread that made the windows.
std::deque<MSG>& queue() {
    static auto* messages = new std::deque<MSG>();
    return *messages;
}

thread_local bool quitPending = false;
thread_local int quitCode = 0;

void post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SDL_GetTicks();
    queue().push_back(msg);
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
        w->focus = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        w->focus = false;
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

bool takeQueued(LPMSG msg, HWND handle, UINT filterMin, UINT filterMax, bool remove) {
    auto& q = queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->hwnd != handle) continue;
        if ((filterMin || filterMax) && (it->message < filterMin || it->message > filterMax))
            continue;
        *msg = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

} // namespace

void DropMessages(HWND handle) {
    auto& q = queue();
    for (auto it = q.begin(); it != q.end();)
        it = it->hwnd == handle ? q.erase(it) : it + 1;
}

// The window side of PeekMessageW: SDL is pumped only when nothing is queued for the window.
bool PeekWindowMessage(LPMSG msg, HWND handle, UINT filterMin, UINT filterMax, UINT remove) {
    if (quitPending) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(quitCode);
        if (remove & PM_REMOVE) quitPending = false;
        return true;
    }
    if (!IsAlive(handle)) return false;
    if (takeQueued(msg, handle, filterMin, filterMax, remove & PM_REMOVE)) return true;
    pumpSdl();
    return takeQueued(msg, handle, filterMin, filterMax, remove & PM_REMOVE);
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
    if (!msg || !window::IsAlive(msg->hwnd)) return 0;
    WNDPROC proc = window::WindowProcOf(msg->hwnd);
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT WINAPI DefWindowProcW(HWND handle, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(handle);
    return 0;
}

void WINAPI PostQuitMessage(int exitCode) {
    window::quitPending = true;
    window::quitCode = exitCode;
}
