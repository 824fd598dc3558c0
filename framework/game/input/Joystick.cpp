/*
 * Turns the first controller DirectInput can open into a stick position and button bytes. Attach
 * hands over the interface and runs Setup, which drops the old device and builds a new one; a
 * refused data format or cooperative level leaves none. From then on Update, called once per
 * frame, reads that device through readDevice and keeps the last values when the read fails.
 */
#include "Joystick.h"

#include <cstring>

#include "framework/game/Frame.h"

namespace Vesk::Game {
namespace {

// Both axes span -32768..32768, so 2^-15 maps their ends to exactly -1 and +1.
constexpr LONG kAxisMin = -32768;
constexpr LONG kAxisMax = 32768;
constexpr float kAxisScale = 0x1p-15f;

struct Enumeration {
    IDirectInput8W* input;
    IDirectInputDevice8W* device;
};

// A device that cannot be created is passed over and the enumeration goes on. The created one
// leaves with its reference in the context, and Setup then wraps it in device.
BOOL CALLBACK openFirst(LPCDIDEVICEINSTANCEW instance, LPVOID context) {
    auto* e = static_cast<Enumeration*>(context);
    IDirectInputDevice8W* made = nullptr;
    if (FAILED(e->input->CreateDevice(instance->guidInstance, &made, nullptr)) || !made)
        return DIENUM_CONTINUE;
    e->device = made;
    return DIENUM_STOP;
}

void setRange(IDirectInputDevice8W* device, DWORD axis) {
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(range);
    range.diph.dwHeaderSize = sizeof(range.diph);
    range.diph.dwObj = axis;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    device->SetProperty(DIPROP_RANGE, &range.diph);
}

} // namespace

Joystick* Joystick::GetInstance() {
    // Made after the Frame, so it is destroyed before it.
    Frame::GetInstance();
    static Joystick instance;
    return &instance;
}

Joystick::Joystick() {
    std::memset(previous, 0, sizeof(previous));
    std::memset(current, 0, sizeof(current));
}

Joystick::~Joystick() {
    device.Reset();
    input.Reset();
}

void Joystick::Attach(Ptr<IDirectInput8W> newInput) {
    if (!(newInput == input)) input = newInput;
    Setup();
}

void Joystick::Setup() {
    device.Reset();
    if (!input) return;
    Enumeration e{input.Get(), nullptr};
    if (FAILED(input->EnumDevices(DI8DEVCLASS_GAMECTRL, openFirst, &e, DIEDFL_ATTACHEDONLY)) ||
        !e.device)
        return;
    device = MakeComPtr(e.device);
    // The format comes before the ranges, as their DIPH_BYOFFSET axes are offsets into it. Both
    // come before Acquire, since DirectInput refuses to change a range on an acquired device.
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick))) return device.Reset();
    HWND window = Frame::GetInstance()->window;
    if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
        return device.Reset();
    setRange(device.Get(), DIJOFS_X);
    setRange(device.Get(), DIJOFS_Y);
    device->Acquire();
}

void Joystick::Update() {
    std::memcpy(previous, current, sizeof(current));
    DIJOYSTATE state;
    if (!device || !readDevice(state)) return;
    std::memcpy(current, state.rgbButtons, sizeof(current));
    // With lX at -16384 this gives -0.5.
    x = float(state.lX) * kAxisScale;
    y = float(state.lY) * kAxisScale;
}

// A failed read is retried once after acquiring again.
bool Joystick::readDevice(DIJOYSTATE& state) {
    device->Poll();
    if (SUCCEEDED(device->GetDeviceState(sizeof(state), &state))) return true;
    if (FAILED(device->Acquire())) return false;
    device->Poll();
    return SUCCEEDED(device->GetDeviceState(sizeof(state), &state));
}

} // namespace Vesk::Game
