// Virtual game controllers for tests: SDL lists them like plugged-in devices.
#include <SDL.h>

#include <map>

#include "dinput_device.h"
#include "platform_test.h"

namespace {

// The tests' own handles, by device index, through which values are set.
std::map<int, SDL_Joystick*>& handles() {
    // The map is never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* open = new std::map<int, SDL_Joystick*>();
    return *open;
}

SDL_Joystick* handleOf(int index) {
    auto it = handles().find(index);
    return it == handles().end() ? nullptr : it->second;
}

} // namespace

int PlatformTest::AttachJoystick(int axes, int buttons) {
    if (!dinput::EnsureJoysticks()) return -1;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (index < 0) return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        // Without a handle no test could drive or detach this controller, so it is removed from
        // SDL's list again.
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    handles()[index] = joystick;
    return index;
}

void PlatformTest::SetJoystickAxis(int index, int axis, int16_t value) {
    // An index without a handle is ignored. SDL applies the value at its next SDL_JoystickUpdate,
    // so a test must poll the device before reading it.
    if (SDL_Joystick* joystick = handleOf(index)) SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

void PlatformTest::SetJoystickButton(int index, int button, bool down) {
    if (SDL_Joystick* joystick = handleOf(index))
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void PlatformTest::DetachJoystick(int index) {
    SDL_Joystick* joystick = handleOf(index);
    if (!joystick) return;
    // This gives up the tests' handle only; a JoystickDevice on the same controller holds its own
    // and then finds it no longer attached.
    SDL_JoystickClose(joystick);
    handles().erase(index);
    SDL_JoystickDetachVirtual(index);
}
