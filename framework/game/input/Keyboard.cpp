#include "Keyboard.h"

namespace Vesk::Game {

Keyboard* Keyboard::GetInstance() {
    static Keyboard instance;
    return &instance;
}

// No device is attached yet: the state stays all up.
void Keyboard::Update() {}

} // namespace Vesk::Game
