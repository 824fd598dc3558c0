// The table of window classes and windows; HWNDs are small numbers into it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace window {

struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
};

struct Window {
    HWND handle = nullptr;
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    LONG style = 0;
    bool alive = true;
    bool focus = false;
    // Focus set by a test: the display's focus events are ignored.
    bool focusPinned = false;
    int devices = 0;
};

const WindowClass* FindClass(const std::wstring& name);
HWND AddWindow(std::unique_ptr<Window> window);
Window* FindWindow(HWND handle);
Window* FindWindowBySdlId(unsigned id);
std::vector<Window*> AllWindows();
// Frees the SDL window of a destroyed window once no device holds it.
void ReleaseIfUnused(Window* window);

} // namespace window
