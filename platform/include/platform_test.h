// Hooks for tests of programs on this layer: answering message boxes, replacing resources, failing
// file calls, feeding window events and reading the device's back buffer. Not part of the Windows
// API.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IDirect3DDevice9;

namespace PlatformTest {

// Called instead of showing a box (text on standard error still happens); returns the answer.
// An empty handler restores the real boxes.
using MessageBoxHandler =
    std::function<int(const std::wstring& text, const std::wstring& caption, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Stands in for the program's resource (type, id) from now on: data null means the program has no
// such resource. The bytes are not copied and must stay valid for the rest of the process.
void SetResource(UINT type, UINT id, const void* data, size_t size);
// Back to the resources linked into the program.
void ResetResources();

// Asked before every file call (CreateFileW, LayerCreateNewExecutableW, LayerLockFolderW, ReadFile,
// WriteFile, SetFilePointer, GetFileSize, FlushFileBuffers, CloseHandle of a file, MoveFileExW,
// CreateHardLinkW, DeleteFileW, CreateDirectoryW, GetFileAttributesW, FindFirstFileW,
// FindNextFileW, FindClose) with the call's name and its path ("from -> to" for the two that
// take two; for a handle, the path it was opened with). Any answer but ERROR_SUCCESS fails the
// call with that error before it does anything; the hook may also end the process. An empty
// hook removes it.
using FileCallHook = std::function<DWORD(const char* api, const std::string& path)>;
void SetFileCallHook(FileCallHook hook);

// Queue events as the display would deliver them; the next PeekMessageW sees them.
void PostWindowClose(HWND window);
void PostKey(HWND window, UINT virtualKey, bool down, bool alt, bool repeat);
// A key by its position, an SDL scancode (SDL_SCANCODE_KP_5, ...).
void PostKeyPosition(HWND window, int sdlScancode, bool down);
// Gives the window the keyboard focus or takes it away (releasing every key), as switching
// windows would; from then on the display's own focus changes no longer reach that window.
void SetFocus(HWND window, bool focused);

// Virtual game controllers, listed by DirectInput as attached devices; the values reach the
// device at its next Poll. AttachJoystick returns the device index, or -1.
int AttachJoystick(int axes, int buttons);
void SetJoystickAxis(int index, int axis, int16_t value);
void SetJoystickButton(int index, int button, bool down);
void DetachJoystick(int index);

// The back buffer's pixels as D3DCOLOR values (0xAARRGGBB), rows top first; empty on failure.
std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9* device, int x, int y, int width, int height);
// The window's picture as the next Present would show it (rows top first), and its size.
std::vector<uint32_t> ReadWindow(IDirect3DDevice9* device, int* width, int* height);
// Presents so far and the swap interval of the last one.
uint64_t PresentCount(IDirect3DDevice9* device);
int SwapInterval(IDirect3DDevice9* device);
// DrawPrimitive calls drawn so far (one whose texels all turned out transparent included).
uint64_t DrawCount(IDirect3DDevice9* device);
// Whether state set since the last draw waits to reach OpenGL (a value set again unchanged does
// not count).
bool StatePending(IDirect3DDevice9* device);
// With discard set, DrawPrimitive does all its work (vertices, state) except the GL draw itself:
// benchmarks use it to time the layer apart from the rasteriser.
void DiscardDraws(IDirect3DDevice9* device, bool discard);
// With plain set, the device draws as the state reads (every blend it is told, the back buffer
// stretched onto the window by a textured quad), without its shortcuts that leave the picture as
// it is: pictures drawn both ways are compared.
void PlainDraws(IDirect3DDevice9* device, bool plain);
// With count set, every draw adds the screen area of its triangles, clipped to the viewport, to
// a running sum of pixels (whether or not the draw is discarded).
void CountCoverage(IDirect3DDevice9* device, bool count);
double CoveredPixels(IDirect3DDevice9* device);

} // namespace PlatformTest
