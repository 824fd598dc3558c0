// DirectInput over the window pump's key events and SDL's (virtual) joysticks, on the headless
// display.
#include <dinput.h>
#include <windows.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_test.h"

namespace {

// Leaves each message to the default handling, because the tests look at device and keyboard
// state, not at what the window receives.
LRESULT CALLBACK quietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Empties the window's queue and returns without waiting. The helpers below call it after each
// simulated event, so that event has been dispatched before a test reads any state.
void pump(HWND window) {
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// One focused window and a DirectInput object for the whole program.
class DirectInputTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The window comes first because cooperative
    // levels and simulated input both need its handle.
    static void SetUpTestSuite() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = quietProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"input test";
        RegisterClassExW(&wc);
        window = CreateWindowExW(0, L"input test", L"input test", WS_OVERLAPPED, 0, 0, 64, 48,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        void* out = nullptr;
        ASSERT_EQ(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                     IID_IDirectInput8W, &out, nullptr),
                  DI_OK);
        input = static_cast<IDirectInput8W*>(out);
    }
    static void TearDownTestSuite() {
        input->Release();
        DestroyWindow(window);
    }
    // A test may leave the window without focus, and a foreground device cannot be acquired then,
    // so each test starts by taking it back.
    void SetUp() override { focus(true); }

    static void focus(bool focused) {
        PlatformTest::SetFocus(window, focused);
        pump(window);
    }
    // The key is named by physical position, not by the character it types. A press stays down
    // until the test sends the matching release.
    static void key(int scancode, bool down) {
        PlatformTest::PostKeyPosition(window, scancode, down);
        pump(window);
    }

    // Returns a keyboard that has a format and a cooperative level but is not yet acquired, so
    // tests can check what happens before that. The caller acquires and releases it.
    IDirectInputDevice8W* makeKeyboard() {
        IDirectInputDevice8W* device = nullptr;
        EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
        EXPECT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        return device;
    }

    // Static because one window and one DirectInput object serve the whole suite; inline lets them
    // be defined inside the class.
    static inline HWND window = nullptr;
    static inline IDirectInput8W* input = nullptr;
};

// The code is also the key's index in the 256-byte state array.
struct KeyCase {
    const char* name;
    int scancode;
    BYTE code;
};

// Every key the game reads, by position, with the DirectInput code of that position.
const KeyCase kKeys[] = {
    {"Escape", SDL_SCANCODE_ESCAPE, 0x01},
    {"1", SDL_SCANCODE_1, 0x02},
    {"2", SDL_SCANCODE_2, 0x03},
    {"5", SDL_SCANCODE_5, 0x06},
    {"9", SDL_SCANCODE_9, 0x0A},
    {"0", SDL_SCANCODE_0, 0x0B},
    {"minus", SDL_SCANCODE_MINUS, 0x0C},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x0E},
    {"Tab", SDL_SCANCODE_TAB, 0x0F},
    {"Q", SDL_SCANCODE_Q, 0x10},
    {"P", SDL_SCANCODE_P, 0x19},
    {"Return", SDL_SCANCODE_RETURN, 0x1C},
    {"left Control", SDL_SCANCODE_LCTRL, 0x1D},
    {"A", SDL_SCANCODE_A, 0x1E},
    {"L", SDL_SCANCODE_L, 0x26},
    {"left Shift", SDL_SCANCODE_LSHIFT, 0x2A},
    {"Z", SDL_SCANCODE_Z, 0x2C},
    {"X", SDL_SCANCODE_X, 0x2D},
    {"C", SDL_SCANCODE_C, 0x2E},
    {"M", SDL_SCANCODE_M, 0x32},
    {"period", SDL_SCANCODE_PERIOD, 0x34},
    {"slash", SDL_SCANCODE_SLASH, 0x35},
    {"right Shift", SDL_SCANCODE_RSHIFT, 0x36},
    {"keypad *", SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {"Space", SDL_SCANCODE_SPACE, 0x39},
    {"F1", SDL_SCANCODE_F1, 0x3B},
    {"F10", SDL_SCANCODE_F10, 0x44},
    {"keypad 7", SDL_SCANCODE_KP_7, 0x47},
    {"keypad 8", SDL_SCANCODE_KP_8, 0x48},
    {"keypad 9", SDL_SCANCODE_KP_9, 0x49},
    {"keypad -", SDL_SCANCODE_KP_MINUS, 0x4A},
    {"keypad 4", SDL_SCANCODE_KP_4, 0x4B},
    {"keypad 5", SDL_SCANCODE_KP_5, 0x4C},
    {"keypad 6", SDL_SCANCODE_KP_6, 0x4D},
    {"keypad +", SDL_SCANCODE_KP_PLUS, 0x4E},
    {"keypad 1", SDL_SCANCODE_KP_1, 0x4F},
    {"keypad 2", SDL_SCANCODE_KP_2, 0x50},
    {"keypad 3", SDL_SCANCODE_KP_3, 0x51},
    {"keypad 0", SDL_SCANCODE_KP_0, 0x52},
    {"keypad .", SDL_SCANCODE_KP_PERIOD, 0x53},
    {"F11", SDL_SCANCODE_F11, 0x57},
    {"F12", SDL_SCANCODE_F12, 0x58},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, 0x9C},
    {"right Control", SDL_SCANCODE_RCTRL, 0x9D},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {"Home", SDL_SCANCODE_HOME, 0xC7},
    {"Up", SDL_SCANCODE_UP, 0xC8},
    {"Page Up", SDL_SCANCODE_PAGEUP, 0xC9},
    {"Left", SDL_SCANCODE_LEFT, 0xCB},
    {"Right", SDL_SCANCODE_RIGHT, 0xCD},
    {"End", SDL_SCANCODE_END, 0xCF},
    {"Down", SDL_SCANCODE_DOWN, 0xD0},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, 0xD1},
    {"Insert", SDL_SCANCODE_INSERT, 0xD2},
    {"Delete", SDL_SCANCODE_DELETE, 0xD3},
};

// Bit 0x80 marks a key as down. Codes come back in ascending order, and the array reference lets
// only buffers of exactly 256 bytes through.
std::vector<BYTE> downCodes(const BYTE (&keys)[256]) {
    std::vector<BYTE> down;
    for (int i = 0; i < 256; ++i)
        if (keys[i] & 0x80) down.push_back(BYTE(i));
    return down;
}

TEST_F(DirectInputTest, EachKeyPositionGivesItsOwnCode) {
    IDirectInputDevice8W* keyboard = makeKeyboard();
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    BYTE keys[256];
    for (const KeyCase& c : kKeys) {
        key(c.scancode, true);
        ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK) << c.name;
        // Comparing the whole list, not one entry, also catches a key that sets a second code.
        // Return (0x1C) and keypad Enter (0x9C), for example, must stay apart.
        EXPECT_EQ(downCodes(keys), std::vector<BYTE>{c.code}) << c.name;
        key(c.scancode, false);
        ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK) << c.name;
        // The release must leave nothing down, or the next row's list would hold two codes.
        EXPECT_TRUE(downCodes(keys).empty()) << c.name;
    }
    keyboard->Release();
}

TEST_F(DirectInputTest, ForegroundDevicesFollowTheFocus) {
    IDirectInputDevice8W* keyboard = makeKeyboard();
    BYTE keys[256];
    // Having a format and a level is not enough; reads need an acquired device.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    focus(false);
    // A foreground device can be acquired only while its window has the focus.
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    focus(true);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    // Acquiring twice is harmless, and DI_NOEFFECT, a success code, says that nothing changed.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    key(SDL_SCANCODE_Z, true);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[0x2C], 0x80);

    // Losing the focus unacquires the device and releases every key.
    focus(false);
    // The first read after the loss reports it, and the next one says only that the device is not
    // acquired. The order of these two checks therefore matters.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    focus(true);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    // No release of Z has been sent since its press, so an empty list shows that the focus loss
    // itself let the key go.
    EXPECT_TRUE(downCodes(keys).empty());
    // Balances the earlier press, so that later tests do not inherit a held key.
    key(SDL_SCANCODE_Z, false);
    keyboard->Release();
}

TEST_F(DirectInputTest, FormatsAndLevelsAreChecked) {
    IDirectInputDevice8W* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    // A keyboard has none of the axes a joystick format describes.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIJoystick), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // A level must say whether access is exclusive as well as whether it is foreground, and it
    // needs a window.
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_FOREGROUND), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    BYTE small[16];
    // The buffer size must match the format in use, which is 256 bytes for the keyboard, so 16 is
    // refused.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(small), small), DIERR_INVALIDPARAM);
    // The format is locked while the device is acquired, since it fixes the layout of what reads
    // return.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    keyboard->Release();

    void* out = nullptr;
    // Version 0x0700 predates the DirectInput 8 interface and is refused.
    EXPECT_EQ(
        DirectInput8Create(GetModuleHandleW(nullptr), 0x0700, IID_IDirectInput8W, &out, nullptr),
        DIERR_OLDDIRECTINPUTVERSION);
    // This function hands out the main interface only. Asking it for a device interface fails, and
    // the output must be null afterwards.
    EXPECT_EQ(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                                 IID_IDirectInputDevice8W, &out, nullptr),
              E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DirectInputTest, UnacquireStopsReadsUntilTheNextAcquire) {
    IDirectInputDevice8W* keyboard = makeKeyboard();
    BYTE keys[256];
    // Letting go of a device that is not held succeeds without effect, both before the first
    // Acquire and after an Unacquire.
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
    // Unacquired, the format may be set again.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
    keyboard->Release();
}

TEST_F(DirectInputTest, KeyboardStateByVirtualKey) {
    BYTE before[256], state[256];
    // The low bit of each byte is a toggle that depends on all earlier presses, so the test
    // compares against this snapshot instead of a fixed value.
    ASSERT_TRUE(GetKeyboardState(before));
    key(SDL_SCANCODE_RSHIFT, true);
    key(SDL_SCANCODE_KP_5, true);
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_RSHIFT] & 0x80, 0x80);
    // The general shift entry follows either shift key, while the left one must stay up.
    EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80);
    EXPECT_EQ(state[VK_LSHIFT] & 0x80, 0);
    EXPECT_EQ(state[VK_NUMPAD5] & 0x80, 0x80);
    EXPECT_NE(state[VK_RSHIFT] & 1, before[VK_RSHIFT] & 1); // each press flips the toggle
    key(SDL_SCANCODE_RSHIFT, false);
    key(SDL_SCANCODE_KP_5, false);
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_RSHIFT] & 0x80, 0);
    EXPECT_EQ(state[VK_NUMPAD5] & 0x80, 0);
    EXPECT_FALSE(GetKeyboardState(nullptr));
}

// Counts the attached game controllers and, if asked, also copies out their instance GUIDs for use
// with CreateDevice.
int countControllers(IDirectInput8W* input, std::vector<GUID>* found = nullptr) {
    struct Seen {
        std::vector<GUID> guids;
    } seen;
    // The lambda captures nothing, so it can serve as a plain callback, and the list reaches it
    // through the context pointer. Enumeration finishes before EnumDevices returns, so a local
    // list lives long enough.
    auto callback = [](LPCDIDEVICEINSTANCEW instance, LPVOID context) -> BOOL {
        static_cast<Seen*>(context)->guids.push_back(instance->guidInstance);
        return DIENUM_CONTINUE;
    };
    EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, callback, &seen, DIEDFL_ATTACHEDONLY),
              DI_OK);
    if (found) *found = seen.guids;
    return int(seen.guids.size());
}

TEST_F(DirectInputTest, ControllerAxesSpanTheRangeSet) {
    // The later counts of 1 and 0 hold only if no other controller is attached at the start.
    EXPECT_EQ(countControllers(input), 0);
    int pad = PlatformTest::AttachJoystick(2, 32);
    ASSERT_GE(pad, 0);
    std::vector<GUID> guids;
    ASSERT_EQ(countControllers(input, &guids), 1);

    IDirectInputDevice8W* device = nullptr;
    ASSERT_EQ(input->CreateDevice(guids[0], &device, nullptr), DI_OK);
    ASSERT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    for (DWORD axis : {DWORD(DIJOFS_X), DWORD(DIJOFS_Y)}) {
        // The range is symmetric, so its top, 32768, is one more than a signed 16-bit axis can
        // reach.
        DIPROPRANGE range{
            {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), axis, DIPH_BYOFFSET}, -32768, 32768};
        EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    }
    // Offset 8 is lZ in the joystick state. The pad has no such axis, so its range cannot be set.
    DIPROPRANGE third{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 8, DIPH_BYOFFSET}, 0, 10};
    EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &third.diph), DIERR_OBJECTNOTFOUND);
    ASSERT_EQ(device->Acquire(), DI_OK);

    struct AxisCase {
        int16_t raw;
        LONG reported;
    };
    // Stretching 65535 raw steps over 65536 gives (raw + 32768) × 65536 / 65535 - 32768. Raw 32767
    // reaches 32768 exactly, and raw 1 comes to just over 1.5 but is expected as 1, so the
    // fraction is dropped.
    const AxisCase cases[] = {{-32768, -32768}, {32767, 32768},   {0, 0},
                              {16384, 16384},   {-16384, -16384}, {1, 1}};
    DIJOYSTATE state;
    for (const AxisCase& c : cases) {
        PlatformTest::SetJoystickAxis(pad, 0, c.raw);
        // Mirrors the value without leaving 16 bits: -32768 becomes 32767, where plain negation
        // would give 32768. It also keeps the two axes different, so swapped axes would show.
        PlatformTest::SetJoystickAxis(pad, 1, int16_t(-c.raw - 1));
        // Down only for the positive raw values, so the loop sees the button both pressed and
        // released. Button 4 next to it must stay up throughout.
        PlatformTest::SetJoystickButton(pad, 5, c.raw > 0);
        // Joysticks may need polling before a read sees new values.
        device->Poll();
        ASSERT_EQ(device->GetDeviceState(sizeof(state), &state), DI_OK);
        EXPECT_EQ(state.lX, c.reported) << c.raw;
        EXPECT_EQ(state.rgbButtons[5], c.raw > 0 ? 0x80 : 0) << c.raw;
        EXPECT_EQ(state.rgbButtons[4], 0) << c.raw;
    }
    EXPECT_EQ(state.lY, -2); // raw -2 of the last case
    // All bits set is how a hat reports that it is centred.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);

    // Unplugged: reads fail and it cannot be acquired again.
    PlatformTest::DetachJoystick(pad);
    device->Poll();
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(device->Acquire(), DIERR_UNPLUGGED);
    device->Release();
    EXPECT_EQ(countControllers(input), 0);
    // The GUID from the earlier enumeration no longer names a device. The pointer still holds the
    // released object's address before this call, so the null check below proves that the failed
    // call overwrote it.
    EXPECT_EQ(input->CreateDevice(guids[0], &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
}

} // namespace
