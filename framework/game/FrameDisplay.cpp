// The Frame's display decisions: the fullscreen mode and the presentation parameters.
#include <cmath>
#include <optional>
#include <vector>

#include "Frame.h"

namespace Vesk::Game {
namespace {

constexpr UINT kPreferredRate = 60;

// True when rate r should replace the kept rate: the lowest rate above 60 Hz wins, else the
// highest below. `aboveSide` is the rate compared with 60 in the second half: the kept one for
// same-shape modes, the new one for the others.
bool betterRate(UINT r, UINT kept, UINT secondHalfRate) {
    return (r < kept && r > kPreferredRate) || (r >= kept && secondHalfRate < kPreferredRate);
}

struct Candidates {
    std::optional<D3DDISPLAYMODE> a, b, c, d, e;
};

// The side of a kept mode that matches the new mode's limiting side.
UINT sameSide(const D3DDISPLAYMODE& kept, bool wider) {
    return wider ? kept.Height : kept.Width;
}

// Returns true when m is the exact size at 60 Hz, which ends the search.
bool consider(Candidates& k, const D3DDISPLAYMODE& m, int32_t gw, int32_t gh) {
    double d = double(m.Width) / double(m.Height) - double(gw) / double(gh);
    bool wider = d > 0;
    int64_t side = wider ? m.Height : m.Width;
    int64_t logicalSide = wider ? gh : gw;
    UINT r = m.RefreshRate;
    if (std::fabs(d) < 0.001 && int64_t(m.Width) >= gw) {
        if (r == kPreferredRate) {
            if (int64_t(m.Width) == gw && int64_t(m.Height) == gh) return true;
            if (!k.a || m.Width < k.a->Width) k.a = m;
        } else if (!k.b || m.Width < k.b->Width ||
                   (m.Width == k.b->Width && betterRate(r, k.b->RefreshRate, k.b->RefreshRate))) {
            k.b = m;
        }
        return false;
    }
    if (side > logicalSide) {
        if (r == kPreferredRate) {
            if (!k.c || side < sameSide(*k.c, wider)) k.c = m;
        } else if (!k.d || side < sameSide(*k.d, wider) ||
                   (side == sameSide(*k.d, wider) && betterRate(r, k.d->RefreshRate, r))) {
            k.d = m;
        }
    } else if (!k.e || sameSide(*k.e, wider) < side ||
               (side == sameSide(*k.e, wider) && betterRate(r, k.e->RefreshRate, r))) {
        k.e = m;
    }
    return false;
}

} // namespace

void Frame::ChooseDisplayMode() {
    noFullscreenMode = false;
    std::vector<D3DDISPLAYMODE> modes;
    UINT count = direct3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(direct3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode)))
            modes.push_back(mode);
    }
    Candidates k;
    for (const D3DDISPLAYMODE& m : modes) {
        if (consider(k, m, logicalWidth, logicalHeight)) {
            fullscreenMode = m;
            return;
        }
    }
    for (const auto* kind : {&k.a, &k.b, &k.c, &k.d, &k.e}) {
        if (!*kind) continue;
        fullscreenMode = **kind;
        return;
    }
    noFullscreenMode = true;
}

D3DPRESENT_PARAMETERS* Frame::GetPresentParameters() {
    D3DPRESENT_PARAMETERS& p = presentParameters;
    p = D3DPRESENT_PARAMETERS{};
    p.BackBufferWidth = windowed ? UINT(logicalWidth) : fullscreenMode.Width;
    p.BackBufferHeight = windowed ? UINT(logicalHeight) : fullscreenMode.Height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.MultiSampleQuality = 0;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = windowed ? TRUE : FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.Flags = 0;
    p.FullScreen_RefreshRateInHz = windowed ? 0 : fullscreenMode.RefreshRate;
    bool onBlank = !windowed && waitForVerticalSync && fullscreenMode.RefreshRate == 60;
    p.PresentationInterval = onBlank ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    return &p;
}

} // namespace Vesk::Game
