// An object the main loop calls every `interval` frames.
#pragma once

#include <cstdint>

namespace Vesk::Game {

class FrameListener {
public:
    virtual void OnFrame() = 0;

    int32_t interval;
    int32_t counter = 0;

protected:
    // Appends itself to the Frame's listener list (the Frame's own collector is appended by it).
    explicit FrameListener(int32_t interval, bool registerWithFrame = true);
    // Removes every entry of the list equal to itself.
    ~FrameListener();

private:
    bool registered;
};

} // namespace Vesk::Game
