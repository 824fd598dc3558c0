#include "Keyboard.h"

#include <windows.h>

#include <cstring>

#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"

namespace Vesk::Game {
namespace {

// DirectInput key code of each Windows virtual key, 0 = none; filled by the keyboard.
uint8_t keyCodeTable[256];

struct KeyCodeRow {
    uint8_t virtualKey;
    uint8_t keyCode;
};

// Letters and digits are listed one by one: their virtual keys are in alphabetical order, their
// key codes in keyboard order.
constexpr KeyCodeRow kKeyCodes[] = {
    {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x13, 0xC5}, {0x1B, 0x01}, {0x20, 0x39},
    {0x21, 0xC9}, {0x22, 0xD1}, {0x23, 0xCF}, {0x24, 0xC7}, {0x25, 0xCB}, {0x26, 0xC8},
    {0x27, 0xCD}, {0x28, 0xD0}, {0x2D, 0xD2}, {0x2E, 0xD3}, {0x30, 0x0B}, {0x31, 0x02},
    {0x32, 0x03}, {0x33, 0x04}, {0x34, 0x05}, {0x35, 0x06}, {0x36, 0x07}, {0x37, 0x08},
    {0x38, 0x09}, {0x39, 0x0A}, {0x41, 0x1E}, {0x42, 0x30}, {0x43, 0x2E}, {0x44, 0x20},
    {0x45, 0x12}, {0x46, 0x21}, {0x47, 0x22}, {0x48, 0x23}, {0x49, 0x17}, {0x4A, 0x24},
    {0x4B, 0x25}, {0x4C, 0x26}, {0x4D, 0x32}, {0x4E, 0x31}, {0x4F, 0x18}, {0x50, 0x19},
    {0x51, 0x10}, {0x52, 0x13}, {0x53, 0x1F}, {0x54, 0x14}, {0x55, 0x16}, {0x56, 0x2F},
    {0x57, 0x11}, {0x58, 0x2D}, {0x59, 0x15}, {0x5A, 0x2C}, {0x60, 0x52}, {0x61, 0x4F},
    {0x62, 0x50}, {0x63, 0x51}, {0x64, 0x4B}, {0x65, 0x4C}, {0x66, 0x4D}, {0x67, 0x47},
    {0x68, 0x48}, {0x69, 0x49}, {0x6A, 0x37}, {0x6B, 0x4E}, {0x6D, 0x4A}, {0x6E, 0x53},
    {0x6F, 0xB5}, {0x70, 0x3B}, {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F},
    {0x75, 0x40}, {0x76, 0x41}, {0x77, 0x42}, {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57},
    {0x7B, 0x58}, {0x91, 0x46}, {0xA0, 0x2A}, {0xA1, 0x36}, {0xA2, 0x1D}, {0xA3, 0x9D},
    {0xBA, 0x92}, {0xBB, 0x27}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
    {0xC0, 0x91}, {0xDB, 0x1A}, {0xDC, 0x7D}, {0xDD, 0x1B}, {0xDE, 0x90}, {0xE2, 0x2B},
    {0xF0, 0x3A},
};

struct Alias {
    uint8_t main;
    uint8_t other;
};

// Keypad digits, minus, divide, decimal point and Enter onto the main keys; then the right
// Shift and Control onto the left ones.
constexpr Alias kAliases[] = {
    {0x0B, 0x52}, {0x02, 0x4F}, {0x03, 0x50}, {0x04, 0x51}, {0x05, 0x4B}, {0x06, 0x4C},
    {0x07, 0x4D}, {0x08, 0x47}, {0x09, 0x48}, {0x0A, 0x49}, {0x0C, 0x4A}, {0x35, 0xB5},
    {0x34, 0x53}, {0x1C, 0x9C}, {0x2A, 0x36}, {0x1D, 0x9D},
};

constexpr uint8_t kRightShiftCode = 0x36;

} // namespace

Keyboard* Keyboard::GetInstance() {
    // Made after the Frame, so it is destroyed before it.
    Frame::GetInstance();
    static Keyboard instance;
    return &instance;
}

Keyboard::Keyboard() {
    std::memset(previous, 0, sizeof(previous));
    std::memset(current, 0, sizeof(current));
    for (const KeyCodeRow& row : kKeyCodes)
        keyCodeTable[row.virtualKey] = row.keyCode;
}

Keyboard::~Keyboard() {
    device.Reset();
    input.Reset();
}

void Keyboard::Attach(Ptr<IDirectInput8W> newInput) {
    if (!(newInput == input)) input = newInput;
    Setup();
}

void Keyboard::Setup() {
    device.Reset();
    if (!input) return;
    IDirectInputDevice8W* made = nullptr;
    if (FAILED(input->CreateDevice(GUID_SysKeyboard, &made, nullptr)) || !made) return;
    device = MakeComPtr(made);
    if (FAILED(device->SetDataFormat(&c_dfDIKeyboard))) return device.Reset();
    HWND window = Frame::GetInstance()->window;
    if (FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
        return device.Reset();
    device->Acquire();
}

void Keyboard::Update() {
    std::memcpy(previous, current, sizeof(current));
    if (!readDevice()) readWin32State();
    mergeAliases();
}

// A failed read is retried once after acquiring again (focus may have come back). The right
// Shift byte comes from the Win32 state, which tells the two Shift keys apart.
bool Keyboard::readDevice() {
    if (!device) return false;
    if (FAILED(device->GetDeviceState(sizeof(current), current))) {
        if (FAILED(device->Acquire())) return false;
        if (FAILED(device->GetDeviceState(sizeof(current), current))) return false;
    }
    BYTE state[256];
    if (GetKeyboardState(state)) current[kRightShiftCode] = state[VK_RSHIFT];
    return true;
}

// Keys no table entry reaches keep the value they had.
void Keyboard::readWin32State() {
    BYTE state[256];
    if (!GetKeyboardState(state)) return ReportLastError();
    for (int v = 0; v < 256; ++v)
        if (uint8_t code = keyCodeTable[v]) current[code] = state[v];
}

void Keyboard::mergeAliases() {
    for (const Alias& alias : kAliases)
        current[alias.main] |= current[alias.other];
}

} // namespace Vesk::Game
