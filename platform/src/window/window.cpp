// Windows over SDL: creation, styles, placement, the default window procedure and system metrics.
#include <windows.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/errors.h"
#include "kernel/message_queue.h"
#include "message_pump.h"
#include "wcharconv.h"
#include "window_internal.h"
#include "window_table.h"

namespace window {
namespace {

// SDL reads these attributes when it creates an OpenGL window, so they must be set before
// SDL_CreateWindow.
void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // An alpha channel would let a compositor show the desktop through the window.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Depth lives in the device's own target.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// WS_POPUP alone decides the border: popup windows have no frame, all others do.
void applyStyle(Window* w, LONG style) {
    SDL_SetWindowBordered(w->sdl, (style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
    if (style & WS_VISIBLE) SDL_ShowWindow(w->sdl);
}

// SDL falls back to these when no display answers; they show nothing, so only a program that
// asked for one by name gets it.
bool showsNoWindow(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool askedFor(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A case-insensitive substring search, so a list such as "x11,dummy" also counts as asking for
    // the dummy driver.
    return asked && SDL_strcasestr(asked, driver);
}

} // namespace

// The lambda runs once, on the first call, and its result is kept. A failure is therefore final
// for the process: later calls return false without trying again.
bool EnsureVideo() {
    static const bool ready = [] {
        // Keeps a fullscreen window from being minimized when it loses focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SDL_Log("SDL video: %s", SDL_GetError());
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        // A driver that shows nothing is treated as a failure unless it was requested; the
        // subsystem is shut down again so that video does not stay half in use.
        if (showsNoWindow(driver) && !askedFor(driver)) {
            SDL_Log("SDL video: no display could be opened (only the %s driver started)", driver);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // Mouse motion would flood the message queue; nothing reads it.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        return true;
    }();
    return ready;
}

} // namespace window

HWND WINAPI CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU, HINSTANCE, LPVOID) {
    // Classes are found by name only, so an atom in place of the name is refused, as is any parent
    // window.
    if (!className || IS_INTRESOURCE(className) || parent)
        return kernel::Fail("CreateWindowExW", "arguments", ERROR_INVALID_PARAMETER, nullptr);
    window::InstallPump();
    const window::WindowClass* cls = window::FindClass(className);
    if (!cls) return kernel::Fail("CreateWindowExW", "class", ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    if (!window::EnsureVideo())
        return kernel::Fail("CreateWindowExW", "SDL_InitSubSystem", ERROR_DEVICE_NOT_CONNECTED,
                            nullptr);
    window::setGlAttributes();
    std::string title = WideText::ToUtf8(windowName ? windowName : L"");
    // The window starts hidden whatever the style says, so that its icon and table entry are in
    // place before ShowWindow reveals it.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    // A zero or negative width or height is raised to 1.
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, width > 0 ? width : 1,
                                       height > 0 ? height : 1, flags);
    if (!sdl) {
        SDL_Log("CreateWindowExW: SDL_CreateWindow: %s", SDL_GetError());
        return kernel::Fail("CreateWindowExW", "SDL_CreateWindow", ERROR_NOT_ENOUGH_MEMORY,
                            nullptr);
    }
    if (SDL_Surface* icon = window::IconSurface(cls->icon)) SDL_SetWindowIcon(sdl, icon);
    auto w = std::make_unique<window::Window>();
    w->sdl = sdl;
    w->proc = cls->proc;
    // WS_VISIBLE is left out because the window is still hidden; ShowWindow adds the bit when it
    // really shows it.
    w->style = LONG(style & ~WS_VISIBLE);
    // The table takes ownership here and w is empty afterwards, so the rest works through the
    // handle.
    HWND handle = window::AddWindow(std::move(w));
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL WINAPI IsWindow(HWND handle) {
    window::Window* w = window::FindWindow(handle);
    // A destroyed window can remain in the table while a device uses it, so being found is not
    // enough.
    return w && w->alive ? TRUE : FALSE;
}

// The window procedure sees WM_DESTROY first; the SDL window stays (hidden) while a device uses it.
BOOL WINAPI DestroyWindow(HWND handle) {
    window::Window* w = window::FindWindow(handle);
    if (!w || !w->alive)
        return kernel::Fail("DestroyWindow", "lookup", ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // The procedure is called directly, not through the queue, and while the window is still
    // alive, so it can still use the handle.
    w->proc(handle, WM_DESTROY, 0, 0);
    w->alive = false;
    SDL_HideWindow(w->sdl);
    kernel::DropWindowMessages(handle);
    // This may release the window, so w must not be used after it.
    window::ReleaseIfUnused(w);
    return TRUE;
}

LRESULT WINAPI DefWindowProcW(HWND handle, UINT message, WPARAM, LPARAM) {
    // Closing is the only default action: a WM_CLOSE that the program's procedure passes on
    // destroys the window before this returns.
    if (message == WM_CLOSE) DestroyWindow(handle);
    return 0;
}

BOOL WINAPI ShowWindow(HWND handle, int showCommand) {
    window::Window* w = window::FindWindow(handle);
    if (!w || !w->alive)
        return kernel::Fail("ShowWindow", "lookup", ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // The return value is the earlier visibility, not success. It comes from the stored style,
    // which is why each path below keeps WS_VISIBLE up to date.
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(w->sdl);
        w->style &= ~LONG(WS_VISIBLE);
        return wasVisible;
    }
    // Every command other than SW_HIDE shows the window first, and minimizing, maximizing or
    // restoring follows. A minimized window thus still counts as visible.
    SDL_ShowWindow(w->sdl);
    w->style |= LONG(WS_VISIBLE);
    switch (showCommand) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        SDL_MinimizeWindow(w->sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_MaximizeWindow(w->sdl);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(w->sdl);
        break;
    default:
        break;
    }
    return wasVisible;
}

LONG WINAPI SetWindowLongW(HWND handle, int index, LONG value) {
    window::Window* w = window::FindWindow(handle);
    // GWL_STYLE is the only index supported. An unknown handle and an unsupported index report
    // different errors.
    if (!w || !w->alive || index != GWL_STYLE)
        return kernel::Fail("SetWindowLongW", "lookup",
                            w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE, 0);
    LONG old = w->style;
    w->style = value;
    // The new style takes effect at once, without a SetWindowPos call to follow.
    window::applyStyle(w, value);
    return old;
}

LONG WINAPI GetWindowLongW(HWND handle, int index) {
    window::Window* w = window::FindWindow(handle);
    if (!w || !w->alive || index != GWL_STYLE)
        return kernel::Fail("GetWindowLongW", "lookup",
                            w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE, 0);
    return w->style;
}

// Sizes are client sizes here; a fullscreen window keeps the display's size.
BOOL WINAPI SetWindowPos(HWND handle, HWND, int x, int y, int cx, int cy, UINT flags) {
    window::Window* w = window::FindWindow(handle);
    if (!w || !w->alive)
        return kernel::Fail("SetWindowPos", "lookup", ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // SDL's desktop-fullscreen flag includes this bit, so the test covers both kinds of
    // fullscreen.
    bool fullscreen = (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    // Sizes that are not positive are skipped without an error, and the call still succeeds.
    if (!(flags & SWP_NOSIZE) && !fullscreen && cx > 0 && cy > 0) SDL_SetWindowSize(w->sdl, cx, cy);
    if (!(flags & SWP_NOMOVE) && !fullscreen) SDL_SetWindowPosition(w->sdl, x, y);
    // Visibility changes last, so a window being shown appears at its new size and place. If both
    // flags are given, hiding wins.
    if (flags & SWP_SHOWWINDOW) ShowWindow(handle, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
    return TRUE;
}

// The window manager draws the frame outside the client area: no insets to add.
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD, BOOL) {
    if (!rect) return kernel::Fail("AdjustWindowRect", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
    window::Window* w = window::FindWindow(handle);
    if (!w || !rect)
        return kernel::Fail("GetClientRect", "lookup", ERROR_INVALID_WINDOW_HANDLE, FALSE);
    int width = 0, height = 0;
    // SDL's window size excludes the frame, so it is the client size: an 800 by 600 window gives
    // {0, 0, 800, 600}.
    SDL_GetWindowSize(w->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
    SDL_DisplayMode mode;
    // Video is started if needed, so the screen size can be asked for before any window exists.
    // The desktop mode of display 0 is used, which a fullscreen mode change does not alter.
    // Failure gives 0, as does an unsupported index.
    if (!window::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}
