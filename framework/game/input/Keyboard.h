// The keyboard: the state of every key by DirectInput key code, this frame and the last, read
// once per frame from DirectInput or, when that cannot be read, from the Win32 keyboard state.
#pragma once

#include <dinput.h>

#include <cstdint>

#include "framework/core/Ptr.h"

namespace Vesk::Game {

class Keyboard {
public:
    static Keyboard* GetInstance();

    // Keeps the interface and sets up the system keyboard on it.
    void Attach(Ptr<IDirectInput8W> input);
    // previous := current, then current from the device. The keypad keys also count as the
    // main keys and the right Shift and Control as the left ones.
    void Update();

    Ptr<IDirectInput8W> input;
    // Empty when there is none: the Win32 state is read instead.
    Ptr<IDirectInputDevice8W> device;
    // Bit 7: down.
    uint8_t previous[256];
    uint8_t current[256];

private:
    Keyboard();
    ~Keyboard();
    void Setup();
    bool readDevice();
    void readWin32State();
    void mergeAliases();
};

} // namespace Vesk::Game
