// The table of windows: handles, lookups, and the devices that keep a destroyed window's SDL
// window alive.
#include "window_table.h"

#include <SDL.h>

#include <map>

#include "window_internal.h"

namespace window {
namespace {

// Window calls come from the thread that made the windows; the table is not locked.
std::map<HWND, std::unique_ptr<Window>>& windows() {
    static auto* table = new std::map<HWND, std::unique_ptr<Window>>();
    return *table;
}

uintptr_t& lastHandle() {
    static uintptr_t last = 0;
    return last;
}

} // namespace

HWND AddWindow(std::unique_ptr<Window> window) {
    HWND handle = reinterpret_cast<HWND>(++lastHandle());
    window->handle = handle;
    windows()[handle] = std::move(window);
    return handle;
}

Window* FindWindow(HWND handle) {
    auto it = windows().find(handle);
    return it == windows().end() ? nullptr : it->second.get();
}

Window* FindWindowBySdlId(unsigned id) {
    for (auto& [handle, w] : windows())
        if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w.get();
    return nullptr;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> all;
    for (auto& [handle, w] : windows())
        all.push_back(w.get());
    return all;
}

void ReleaseIfUnused(Window* w) {
    if (w->alive || w->devices > 0) return;
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    windows().erase(w->handle);
}

SDL_Window* SdlWindow(HWND handle) {
    Window* w = FindWindow(handle);
    return w ? w->sdl : nullptr;
}

bool HasFocus(HWND handle) {
    Window* w = FindWindow(handle);
    return w && w->alive && w->focus;
}

void AttachDevice(HWND handle) {
    if (Window* w = FindWindow(handle)) ++w->devices;
}

void DetachDevice(HWND handle) {
    Window* w = FindWindow(handle);
    if (!w) return;
    --w->devices;
    ReleaseIfUnused(w);
}

} // namespace window
