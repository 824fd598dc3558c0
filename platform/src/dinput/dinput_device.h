// The device objects: what the keyboard and the game controllers share (counting, data format,
// cooperative level, acquisition with DirectInput's foreground rule), and their two kinds.
#pragma once

#include <dinput.h>

#include <SDL.h>

#include "common/com_object.h"
#include "common/fail.h"

namespace dinput {

// The layer's one failure report, for this area's files.
using platform::Fail;

// SDL's joystick subsystem, started once; false when it cannot start (no controller is listed).
bool EnsureJoysticks();

class Device : public platform::ComObject<
                   platform::ComInterface<IDirectInputDevice8W, IID_IDirectInputDevice8W>> {
public:
    STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override;
    // A foreground device is acquired only while its window has the focus.
    STDMETHOD(Acquire)() override;
    STDMETHOD(Unacquire)() override;
    // Fails with DIERR_INPUTLOST once a foreground device's window has lost the focus or the
    // device was unplugged; the device is then no longer acquired.
    STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) override;
    STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) override;
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override;
    STDMETHOD(Poll)() override;

protected:
    explicit Device(const DIDATAFORMAT* format) : format(format) {}

    bool IsAcquired() const { return acquired; }
    virtual bool Attached() const { return true; }
    // Fills format->dwDataSize bytes.
    virtual void ReadState(void* data) = 0;

private:
    bool focusLost() const;

    const DIDATAFORMAT* format;
    bool formatSet = false;
    bool acquired = false;
    // DirectInput's default: shared, read in the background.
    DWORD level = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    HWND window = nullptr;
};

// The system keyboard: every key position held down, from the window pump's key events.
class KeyboardDevice final : public Device {
public:
    KeyboardDevice() : Device(&c_dfDIKeyboard) {}

protected:
    void ReadState(void* data) override;
};

// One raw SDL joystick. Axes are scaled from SDL's -32768..32767 onto each axis's range.
class JoystickDevice final : public Device {
public:
    // Takes over the opened joystick.
    explicit JoystickDevice(SDL_Joystick* joystick);

    STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) override;
    STDMETHOD(Poll)() override;

    // The first eight axes in DIJOYSTATE order: X, Y, Z, Rx, Ry, Rz, two sliders.
    static constexpr int kAxes = 8;

protected:
    ~JoystickDevice() override;
    bool Attached() const override;
    void ReadState(void* data) override;

private:
    struct Range {
        LONG min = 0;
        LONG max = 65535;
    };

    SDL_Joystick* joystick;
    int axisCount;
    Range ranges[kAxes];
};

// SDL's -32768..32767 mapped linearly onto min..max (both ends reached exactly).
LONG ScaleAxis(int16_t value, LONG min, LONG max);

} // namespace dinput
