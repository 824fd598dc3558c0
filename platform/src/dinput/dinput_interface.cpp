// The DirectInput object: device creation and enumeration, and the constants it names.
#include <dinput.h>

#include <SDL.h>

#include <cstring>
#include <new>

#include "dinput_device.h"

// Creates the DirectInput object, lists the keyboard and SDL's controllers, and opens a device by
// its GUID. Enumeration packs each controller's SDL index into its instance GUID, and CreateDevice
// unpacks the same index to open the joystick, so no table links the two. Each controller path
// first goes through EnsureJoysticks, because SDL's joystick calls need the subsystem running. A
// program enters through DirectInput8Create, which accepts one exact version and one interface.
const IID IID_IDirectInput8W = {
    0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const IID IID_IDirectInputDevice8W = {
    0x54D41081, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// SetDataFormat tells the formats apart by address; only the data sizes are read.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE), 0, nullptr};

// Callers' buffers are laid out by this structure: six axes and two sliders take 32 bytes, four
// points of view 16 and the 32 buttons 32, which makes 80. Another size would mean that the two
// sides disagree on the layout.
static_assert(sizeof(DIJOYSTATE) == 80);

namespace dinput {
namespace {

// A controller's instance GUID is this one with its SDL device index in the last four bytes.
constexpr GUID kJoystickInstance = {0x3C1E7A40, 0x5B2D, 0x4E61, {0x9A, 0x07, 0, 0, 0, 0, 0, 0}};

// Stores the index lowest byte first: index 258 (0x0102) ends the GUID with 02 01 00 00.
// joystickIndexOf reads the bytes back in the same order, so the two must change together.
GUID joystickGuid(int index) {
    GUID guid = kJoystickInstance;
    for (int i = 0; i < 4; ++i)
        guid.Data4[4 + i] = BYTE(uint32_t(index) >> (8 * i));
    return guid;
}

// -1 when the GUID names no controller.
int joystickIndexOf(const GUID& guid) {
    // Clearing the four index bytes in a copy lets one comparison check the fixed part of the
    // GUID.
    GUID base = guid;
    for (int i = 4; i < 8; ++i)
        base.Data4[i] = 0;
    if (!(base == kJoystickInstance)) return -1;
    uint32_t index = 0;
    for (int i = 0; i < 4; ++i)
        index |= uint32_t(guid.Data4[4 + i]) << (8 * i);
    // A larger value would turn negative as an int, so it is refused as no controller.
    return index > 0x7FFFFFFF ? -1 : int(index);
}

BOOL listKeyboard(LPDIENUMDEVICESCALLBACKW callback, LPVOID context) {
    DIDEVICEINSTANCEW instance{};
    instance.dwSize = sizeof(instance);
    instance.guidInstance = GUID_SysKeyboard;
    instance.guidProduct = GUID_SysKeyboard;
    return callback(&instance, context);
}

BOOL listJoysticks(LPDIENUMDEVICESCALLBACKW callback, LPVOID context) {
    // Without the subsystem the list of controllers is simply empty; enumeration does not fail.
    if (!EnsureJoysticks()) return DIENUM_CONTINUE;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // The structure lives for one round of the loop, so a callback that wants to keep the
        // entry must copy it. Fields not filled in below reach it as zero.
        DIDEVICEINSTANCEW instance{};
        instance.dwSize = sizeof(instance);
        instance.guidInstance = joystickGuid(i);
        SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(i);
        static_assert(sizeof(product.data) == sizeof(GUID));
        // SDL's product GUID is a plain array of 16 bytes, copied as it lies in memory with no
        // reordering of the GUID's wider fields.
        std::memcpy(&instance.guidProduct, product.data, sizeof(GUID));
        if (callback(&instance, context) != DIENUM_CONTINUE) return DIENUM_STOP;
    }
    return DIENUM_CONTINUE;
}

// Devices live on without the object that made them.
class DirectInput final
    : public platform::ComObject<platform::ComInterface<IDirectInput8W, IID_IDirectInput8W>> {
public:
    STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICE8W* device, IUnknown* outer) override;
    STDMETHOD(EnumDevices)
    (DWORD type, LPDIENUMDEVICESCALLBACKW callback, LPVOID context, DWORD flags) override;
};

HRESULT DirectInput::CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8W* device, IUnknown* outer) {
    if (!device) return Fail("dinput", "CreateDevice", "no result pointer", DIERR_INVALIDPARAM);
    *device = nullptr;
    if (outer) return Fail("dinput", "CreateDevice", "aggregation", DIERR_NOAGGREGATION);
    Device* made = nullptr;
    if (guid == GUID_SysKeyboard) {
        made = new (std::nothrow) KeyboardDevice;
    } else {
        const int index = joystickIndexOf(guid);
        // The order matters: a GUID that names no controller fails without starting SDL's
        // joysticks, and SDL is asked for its count only once they run.
        if (index < 0 || !EnsureJoysticks() || index >= SDL_NumJoysticks())
            return Fail("dinput", "CreateDevice", "no such device", DIERR_DEVICENOTREG);
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick) return Fail("dinput", "CreateDevice", SDL_GetError(), DIERR_DEVICENOTREG);
        made = new (std::nothrow) JoystickDevice(joystick);
        // The device takes over the joystick and closes it in its destructor. When the allocation
        // fails there is no such owner, so it is closed here.
        if (!made) SDL_JoystickClose(joystick);
    }
    if (!made) return Fail("dinput", "CreateDevice", "device", DIERR_OUTOFMEMORY);
    *device = made;
    return DI_OK;
}

// Every listed device is attached: the keyboard always, controllers while SDL lists them.
HRESULT DirectInput::EnumDevices(DWORD type, LPDIENUMDEVICESCALLBACKW callback, LPVOID context,
                                 DWORD flags) {
    if (!callback || (flags & ~DWORD(DIEDFL_ATTACHEDONLY)))
        return Fail("dinput", "EnumDevices", "arguments", DIERR_INVALIDPARAM);
    if (type == DI8DEVCLASS_ALL || type == DI8DEVCLASS_KEYBOARD) {
        // A callback that stops the enumeration is no error: the controllers are skipped and the
        // result is still DI_OK.
        if (listKeyboard(callback, context) != DIENUM_CONTINUE) return DI_OK;
    }
    // A type that matches neither class calls nothing back and also returns DI_OK.
    if (type == DI8DEVCLASS_ALL || type == DI8DEVCLASS_GAMECTRL) listJoysticks(callback, context);
    return DI_OK;
}

} // namespace

// Controllers are read on request (Poll), never through SDL's event queue. The cooperative level
// decides when a controller can be read, so SDL keeps their state without the focus too.
bool EnsureJoysticks() {
    // The static runs the start-up once, even with several threads calling, and keeps its result:
    // after a failure later calls return false without trying again.
    static const bool ready = [] {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            Fail("dinput", "SDL_InitSubSystem", SDL_GetError(), E_FAIL);
            return false;
        }
        // With joystick events off, SDL leaves it to the program to call SDL_JoystickUpdate, which
        // JoystickDevice::Poll does.
        SDL_JoystickEventState(SDL_IGNORE);
        return true;
    }();
    return ready;
}

} // namespace dinput

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, LPVOID* out,
                                  IUnknown* outer) {
    using platform::Fail;
    if (!out) return Fail("dinput", "DirectInput8Create", "no result pointer", DIERR_INVALIDPARAM);
    *out = nullptr;
    if (!instance) return Fail("dinput", "DirectInput8Create", "no module", DIERR_INVALIDPARAM);
    if (outer) return Fail("dinput", "DirectInput8Create", "aggregation", DIERR_NOAGGREGATION);
    // Only the version this code was built with passes. A lower one is reported as too old and a
    // higher one as a beta, so a caller can tell which side is behind.
    if (version < DIRECTINPUT_VERSION)
        return Fail("dinput", "DirectInput8Create", "version", DIERR_OLDDIRECTINPUTVERSION);
    if (version > DIRECTINPUT_VERSION)
        return Fail("dinput", "DirectInput8Create", "version", DIERR_BETADIRECTINPUTVERSION);
    // The object is handed out as IDirectInput8W alone; even a request for IUnknown is refused
    // here.
    if (!(riid == IID_IDirectInput8W))
        return Fail("dinput", "DirectInput8Create", "interface", E_NOINTERFACE);
    auto* made = new (std::nothrow) dinput::DirectInput;
    if (!made) return Fail("dinput", "DirectInput8Create", "object", DIERR_OUTOFMEMORY);
    *out = static_cast<IDirectInput8W*>(made);
    return DI_OK;
}
