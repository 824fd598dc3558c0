// Holds each frame to its period when the device does not wait for the vertical blank.
#pragma once

#include <d3d9.h>

#include <chrono>

#include "framework/core/Ptr.h"

namespace Vesk::Game {

class FPSControler {
public:
    FPSControler(int32_t fps, bool rasterSync, Ptr<IDirect3DDevice9> device);
    // Sleeps for what is left of the frame's period; returns at once when the frame ran late.
    void Wait();

    int32_t fps;
    Ptr<IDirect3DDevice9> device;
    bool rasterSync;

private:
    std::chrono::steady_clock::time_point last;
};

} // namespace Vesk::Game
