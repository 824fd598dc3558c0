#include "Joystick.h"

namespace Vesk::Game {

Joystick* Joystick::GetInstance() {
    static Joystick instance;
    return &instance;
}

// No device is attached yet: nothing is pressed.
void Joystick::Update() {}

} // namespace Vesk::Game
