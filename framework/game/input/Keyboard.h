// The keyboard: previous and current key states, read once per frame.
#pragma once

namespace Vesk::Game {

class Keyboard {
public:
    static Keyboard* GetInstance();
    // Reads the device into the current state, keeping the last one as the previous state.
    void Update();

private:
    Keyboard() = default;
};

} // namespace Vesk::Game
