// What both kinds of device share: the data format, the cooperative level and
// acquisition.
#include "dinput_device.h"

#include "window/window_internal.h"

namespace dinput {

// Holds the acquisition state that the keyboard and the controllers share: a data format must be
// set before Acquire succeeds, and state is read only while the device is acquired. GetDeviceState
// tests acquisition, then focus and attachment, then the buffer size, and leaves the reading
// itself to the derived class's ReadState. A lost focus or an unplugged device clears the acquired
// flag, so the caller must call Acquire again before the next read.
HRESULT Device::SetProperty(REFGUID, LPCDIPROPHEADER) {
    return Fail("dinput", "SetProperty", "no property of this device can be set",
                DIERR_UNSUPPORTED);
}

bool Device::focusLost() const {
    return (level & DISCL_FOREGROUND) && !window::HasFocus(window);
}

HRESULT Device::Acquire() {
    if (!formatSet) return Fail("dinput", "Acquire", "no data format", DIERR_INVALIDPARAM);
    if (!Attached()) return Fail("dinput", "Acquire", "unplugged", DIERR_UNPLUGGED);
    if (focusLost())
        return Fail("dinput", "Acquire", "window not in the foreground", DIERR_OTHERAPPHASPRIO);
    // Tested after the plug and the focus, so a repeated call from a device that has just lost its
    // window's focus reports that loss instead of DI_NOEFFECT.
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
    if (!data) return Fail("dinput", "GetDeviceState", "no buffer", DIERR_INVALIDPARAM);
    if (!acquired) return DIERR_NOTACQUIRED;
    if (focusLost() || !Attached()) {
        acquired = false;
        return DIERR_INPUTLOST;
    }
    // ReadState is not told the buffer's length and writes the full data size, so the caller's
    // size must match exactly: 256 bytes for the keyboard, 80 for a controller.
    if (size != format->dwDataSize)
        return Fail("dinput", "GetDeviceState", "size differs from the data format",
                    DIERR_INVALIDPARAM);
    ReadState(data);
    return DI_OK;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT requested) {
    if (acquired) return Fail("dinput", "SetDataFormat", "acquired", DIERR_ACQUIRED);
    if (requested != format) return Fail("dinput", "SetDataFormat", "format", DIERR_INVALIDPARAM);
    formatSet = true;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND handle, DWORD flags) {
    constexpr DWORD kShare = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE;
    constexpr DWORD kFocus = DISCL_FOREGROUND | DISCL_BACKGROUND;
    if ((flags & ~(kShare | kFocus)) || (flags & kShare) == 0 || (flags & kShare) == kShare ||
        (flags & kFocus) == 0 || (flags & kFocus) == kFocus)
        return Fail("dinput", "SetCooperativeLevel", "flags", DIERR_INVALIDPARAM);
    // A shared background device may pass a null window, since focusLost looks at the window only
    // for foreground levels.
    if ((flags & (DISCL_FOREGROUND | DISCL_EXCLUSIVE)) && !IsWindow(handle))
        return Fail("dinput", "SetCooperativeLevel", "window", DIERR_INVALIDPARAM);
    level = flags;
    window = handle;
    return DI_OK;
}

HRESULT Device::Poll() {
    return acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;
}

} // namespace dinput
