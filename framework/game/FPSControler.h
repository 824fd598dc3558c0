// Holds each frame to its period when the device does not wait for the vertical blank: sleeps on
// a timer for the rest of the period, or times the wake-up from the beam position.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "framework/core/Clock.h"
#include "framework/core/Ptr.h"
#include "framework/core/WaitableTimer.h"

namespace Vesk::Game {

class FPSControler {
public:
    // With raster sync asked for, measures the display first (about five refresh periods) and
    // keeps raster sync only for a readable beam refreshing within 3 Hz of fps.
    FPSControler(int32_t fps, bool rasterSync, Ptr<Clock> clock, Ptr<IDirect3DDevice9> device);
    virtual ~FPSControler() = default;

    // Called once per frame before Present; returns at once when the frame ran late.
    void Wait();

    int32_t fps;
    Ptr<Clock> clock;
    Ptr<IDirect3DDevice9> device;
    bool rasterSync;
    // The clock at the end of each of the last fps waits; ringIndex is the most recent.
    Array<uint64_t> frameTimes;
    uint32_t ringIndex = 0;
    // Seconds of one refresh period in which the beam is outside the vertical blank.
    double activeTime = 0;
    int32_t bottomLine = 0;
    WaitableTimer timer;

protected:
    // Sleeps on the timer for `units` of 100 ns (more than 0).
    virtual void Sleep(uint64_t units);

private:
    struct Beam {
        int32_t line;
        bool visible;
    };
    Beam readBeam();
    void measure();
    // Reads until a wrap; false when none came within a tenth of a second.
    bool awaitWrap(int32_t& previous, uint64_t* firstVisibleTime, int32_t* firstVisibleLine);
    void waitForRefresh();
    void waitForPeriodEnd(uint64_t last, double remaining);
    double secondsSince(uint64_t then);
};

} // namespace Vesk::Game
