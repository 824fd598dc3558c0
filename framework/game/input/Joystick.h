// The first game controller: its stick position and 32 buttons, this frame and the last, read
// once per frame through DirectInput.
#pragma once

#include <dinput.h>

#include <cstdint>

#include "framework/core/Ptr.h"

namespace Vesk::Game {

class Joystick {
public:
    static Joystick* GetInstance();

    // Keeps the interface and sets up the first attached controller that opens.
    void Attach(Ptr<IDirectInput8W> input);
    // previous := current, then the buttons and the stick from the controller. An unreadable
    // controller leaves everything as it was, so no press or release is seen.
    void Update();

    Ptr<IDirectInput8W> input;
    // Empty when there is none: x and y stay 0 and no button is ever down.
    Ptr<IDirectInputDevice8W> device;
    // -1.0 (left, up) to +1.0 (right, down); no dead zone is applied here.
    float x = 0.0f;
    float y = 0.0f;
    // Bit 7: down.
    uint8_t previous[32];
    uint8_t current[32];

private:
    Joystick();
    ~Joystick();
    void Setup();
    bool readDevice(DIJOYSTATE& state);
};

} // namespace Vesk::Game
