// What both kinds of device share: counting, the data format, the cooperative level and
// acquisition.
#include "dinput_device.h"

#include <cstdio>
#include <cstdlib>

#include "window/window_internal.h"

namespace dinput {

HRESULT Fail(const char* call, const char* reason, HRESULT hr) {
    static const bool log = std::getenv("KARVELLE_PLATFORM_LOG") != nullptr;
    if (log) std::fprintf(stderr, "dinput: %s: %s\n", call, reason);
    return hr;
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
    if (!object) return Fail("QueryInterface", "no result pointer", E_POINTER);
    *object = nullptr;
    if (!(riid == IID_IUnknown || riid == IID_IDirectInputDevice8W)) return E_NOINTERFACE;
    *object = static_cast<IDirectInputDevice8W*>(this);
    AddRef();
    return S_OK;
}

ULONG Device::AddRef() {
    return refs.fetch_add(1) + 1;
}

ULONG Device::Release() {
    ULONG left = refs.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

HRESULT Device::SetProperty(REFGUID, LPCDIPROPHEADER) {
    return Fail("SetProperty", "no property of this device can be set", DIERR_UNSUPPORTED);
}

bool Device::focusLost() const {
    return (level & DISCL_FOREGROUND) && !window::HasFocus(window);
}

HRESULT Device::Acquire() {
    if (!formatSet) return Fail("Acquire", "no data format", DIERR_INVALIDPARAM);
    if (!Attached()) return Fail("Acquire", "unplugged", DIERR_UNPLUGGED);
    if (focusLost()) return Fail("Acquire", "window not in the foreground", DIERR_OTHERAPPHASPRIO);
    if (acquired) return DI_NOEFFECT;
    acquired = true;
    return DI_OK;
}

HRESULT Device::Unacquire() {
    if (!acquired) return DI_NOEFFECT;
    acquired = false;
    return DI_OK;
}

HRESULT Device::GetDeviceState(DWORD size, LPVOID data) {
    if (!data) return Fail("GetDeviceState", "no buffer", DIERR_INVALIDPARAM);
    if (!acquired) return DIERR_NOTACQUIRED;
    if (focusLost() || !Attached()) {
        acquired = false;
        return DIERR_INPUTLOST;
    }
    if (size != format->dwDataSize)
        return Fail("GetDeviceState", "size differs from the data format", DIERR_INVALIDPARAM);
    ReadState(data);
    return DI_OK;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT requested) {
    if (acquired) return Fail("SetDataFormat", "acquired", DIERR_ACQUIRED);
    if (requested != format) return Fail("SetDataFormat", "format", DIERR_INVALIDPARAM);
    formatSet = true;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND handle, DWORD flags) {
    constexpr DWORD kShare = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE;
    constexpr DWORD kFocus = DISCL_FOREGROUND | DISCL_BACKGROUND;
    if ((flags & ~(kShare | kFocus)) || (flags & kShare) == 0 || (flags & kShare) == kShare ||
        (flags & kFocus) == 0 || (flags & kFocus) == kFocus)
        return Fail("SetCooperativeLevel", "flags", DIERR_INVALIDPARAM);
    if ((flags & (DISCL_FOREGROUND | DISCL_EXCLUSIVE)) && !IsWindow(handle))
        return Fail("SetCooperativeLevel", "window", DIERR_INVALIDPARAM);
    level = flags;
    window = handle;
    return DI_OK;
}

HRESULT Device::Poll() {
    return acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;
}

} // namespace dinput
