// A game controller: one raw SDL joystick, read as DIJOYSTATE.
#include <algorithm>
#include <cstring>

#include "dinput_device.h"

namespace dinput {

// Turns an SDL joystick into a DIJOYSTATE, with each axis scaled onto a range the caller can set.
// Poll makes SDL refresh its values, and ReadState, reached through Device::GetDeviceState, copies
// them out, so a caller polls before reading to get fresh input. The device owns the SDL handle
// from construction to destruction.
LONG ScaleAxis(int16_t value, LONG min, LONG max) {
    const int64_t span = int64_t(max) - int64_t(min);
    // With the default range 0..65535, a value of 0 gives 32768 * 65535 / 65535 = 32768. That
    // product no longer fits a signed 32-bit integer, hence the 64-bit arithmetic.
    return LONG(int64_t(min) + (int64_t(value) + 32768) * span / 65535);
}

JoystickDevice::JoystickDevice(SDL_Joystick* joystick)
    : Device(&c_dfDIJoystick), joystick(joystick), axisCount(SDL_JoystickNumAxes(joystick)) {}

JoystickDevice::~JoystickDevice() {
    SDL_JoystickClose(joystick);
}

bool JoystickDevice::Attached() const {
    return SDL_JoystickGetAttached(joystick) == SDL_TRUE;
}

HRESULT JoystickDevice::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
    // DirectInput's predefined properties are small integers cast to GUID references, with no GUID
    // behind them. Only the addresses may be compared; reading the value would access invalid
    // memory.
    if (&property != &DIPROP_RANGE)
        return Fail("dinput", "SetProperty", "only the axis range is offered", DIERR_UNSUPPORTED);
    if (!header || header->dwSize != sizeof(DIPROPRANGE) ||
        header->dwHeaderSize != sizeof(DIPROPHEADER))
        return Fail("dinput", "SetProperty", "header", DIERR_INVALIDPARAM);
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    if (range->lMin >= range->lMax)
        return Fail("dinput", "SetProperty", "empty range", DIERR_INVALIDPARAM);
    const Range value{range->lMin, range->lMax};
    if (header->dwHow == DIPH_DEVICE && header->dwObj == 0) {
        for (Range& r : ranges)
            r = value;
        return DI_OK;
    }
    const DWORD offset = header->dwObj;
    // The offset is a byte position in DIJOYSTATE, where the eight axes come first as LONGs:
    // offset 8 is slot 2, the Z axis. A controller with two axes refuses it.
    if (header->dwHow != DIPH_BYOFFSET || offset % sizeof(LONG) != 0 ||
        offset / sizeof(LONG) >= DWORD(std::min(axisCount, kAxes)))
        return Fail("dinput", "SetProperty", "no such axis", DIERR_OBJECTNOTFOUND);
    ranges[offset / sizeof(LONG)] = value;
    return DI_OK;
}

HRESULT JoystickDevice::Poll() {
    if (!IsAcquired()) return DIERR_NOTACQUIRED;
    SDL_JoystickUpdate();
    return DI_OK;
}

void JoystickDevice::ReadState(void* data) {
    DIJOYSTATE state{};
    LONG* axes[kAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                         &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    for (int i = 0; i < axisCount && i < kAxes; ++i)
        *axes[i] = ScaleAxis(SDL_JoystickGetAxis(joystick, i), ranges[i].min, ranges[i].max);
    // Hats are not reported: every point of view reads as centred.
    for (DWORD& pov : state.rgdwPOV)
        pov = 0xFFFFFFFF;
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons && i < 32; ++i)
        state.rgbButtons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    std::memcpy(data, &state, sizeof(state));
}

} // namespace dinput
