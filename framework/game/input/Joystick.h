// The first joystick: previous and current button and axis states, read once per frame.
#pragma once

namespace Vesk::Game {

class Joystick {
public:
    static Joystick* GetInstance();
    void Update();

private:
    Joystick() = default;
};

} // namespace Vesk::Game
