/*
 * Answers what the display can do and creates the device. The mode queries and the refresh rate
 * all go through one helper, which asks SDL for the desktop mode at each call and puts the
 * program's chosen size over it. That size lives in two file-wide variables, so it should be set
 * before the program lists the modes. Direct3DCreate9 starts video and hands out the object on
 * which the rest is called.
 */
#include "d3d9_interface.h"

#include <SDL.h>

#include <layer_display.h>

#include "d3d9_device.h"
#include "d3d9_util.h"
#include "window/window_internal.h"

namespace d3d9 {
namespace {

// Zero means not chosen, and the desktop's own size is then used for that dimension.
UINT modeWidth = 0;
UINT modeHeight = 0;

// Fullscreen is the desktop itself with the picture scaled onto it, so the one mode offered is
// the program's own size at the display's real rate.
bool fullscreenMode(D3DDISPLAYMODE* mode) {
    SDL_DisplayMode desktop;
    // Video must be running before SDL can be asked for a display, hence the order of the two
    // tests. On failure the output is left unwritten.
    if (!window::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    // With 800 by 600 chosen on a 1920 by 1080 desktop at 60 Hz, the mode is 800 by 600 at 60 Hz.
    // Each dimension falls back separately.
    mode->Width = modeWidth ? modeWidth : UINT(desktop.w);
    mode->Height = modeHeight ? modeHeight : UINT(desktop.h);
    mode->RefreshRate = UINT(desktop.refresh_rate);
    mode->Format = D3DFMT_X8R8G8B8;
    return true;
}

} // namespace

UINT DisplayRefreshRate() {
    D3DDISPLAYMODE mode;
    return fullscreenMode(&mode) ? mode.RefreshRate : 0;
}

UINT Direct3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    D3DDISPLAYMODE mode;
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8) return 0;
    // Without a display the count is 0, so a program that counts first has no index to ask for.
    return fullscreenMode(&mode) ? 1 : 0;
}

HRESULT Direct3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index,
                                    D3DDISPLAYMODE* mode) {
    if (!mode) return Fail("d3d9", "EnumAdapterModes", "no output", D3DERR_INVALIDCALL);
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8 || index != 0)
        return Fail("d3d9", "EnumAdapterModes", "no such mode", D3DERR_INVALIDCALL);
    return fullscreenMode(mode)
               ? D3D_OK
               : Fail("d3d9", "EnumAdapterModes", "no display", D3DERR_NOTAVAILABLE);
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                                D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out) {
    if (!out) return Fail("d3d9", "CreateDevice", "no output", D3DERR_INVALIDCALL);
    *out = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !parameters)
        return Fail("d3d9", "CreateDevice", "arguments", D3DERR_INVALIDCALL);
    // At least one of these flags is required, but which one makes no difference: the flags are
    // not passed on to the device.
    const DWORD processing = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                             D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING;
    if (!(flags & processing))
        return Fail("d3d9", "CreateDevice", "no vertex processing flag", D3DERR_INVALIDCALL);
    // The device window takes precedence, and the focus window serves only when none is given.
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    Device* device = nullptr;
    // The local pointer starts as null, so the caller gets null unless Create stores a device in
    // it.
    HRESULT hr = Device::Create(window, parameters, &device);
    *out = device;
    return hr;
}

} // namespace d3d9

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION || !window::EnsureVideo()) return nullptr;
    return new d3d9::Direct3D9();
}

void WINAPI LayerSetFullscreenModeSize(UINT width, UINT height) {
    // Takes effect at the next mode query, since nothing caches the mode. Passing 0 brings back
    // the desktop's size.
    d3d9::modeWidth = width;
    d3d9::modeHeight = height;
}
