// IDirect3D9: the one adapter, its one display mode and device creation.
#pragma once

#include <d3d9.h>

#include "d3d9_com.h"

namespace d3d9 {

// The display's refresh rate in Hz; 0 when unknown.
UINT DisplayRefreshRate();

class Direct3D9 final : public platform::ComObject<platform::ComInterface<IDirect3D9>> {
public:
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                               D3DDISPLAYMODE* displayMode) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                           DWORD flags, D3DPRESENT_PARAMETERS* parameters,
                                           IDirect3DDevice9** device) override;
};

} // namespace d3d9
