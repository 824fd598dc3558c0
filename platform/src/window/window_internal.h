// Window state shared between the window area and the areas that draw into or read from a window.
#pragma once

#include <windows.h>

struct SDL_Window;
struct SDL_Surface;

namespace window {

// Starts SDL's video subsystem on first use; false when no display can be opened.
bool EnsureVideo();

// The SDL window behind a live or destroyed (but not yet freed) window; null for unknown handles.
SDL_Window* SdlWindow(HWND window);
bool HasFocus(HWND window);

// A device keeps the SDL window alive after DestroyWindow until it lets go of it.
void AttachDevice(HWND window);
void DetachDevice(HWND window);

// The decoded image behind an icon handle, or null for the system icons.
SDL_Surface* IconSurface(HICON icon);

} // namespace window
