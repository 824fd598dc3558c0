// A time source: ticks of a fixed frequency, read by the frame pacer.
#pragma once

#include <cstdint>

namespace Vesk {

class Clock {
public:
    virtual uint64_t GetTime() = 0;

    // Ticks per second.
    uint64_t frequency = 0;

protected:
    Clock() = default;
    // Counter blocks destroy clocks through their concrete type.
    ~Clock() = default;
};

} // namespace Vesk
