#include "FPSControler.h"

#include <thread>

namespace Vesk::Game {

// The beam position cannot be read on this platform: pacing is by the monotonic clock alone.
FPSControler::FPSControler(int32_t fps, bool, Ptr<IDirect3DDevice9> device)
    : fps(fps), device(std::move(device)), rasterSync(false),
      last(std::chrono::steady_clock::now()) {}

void FPSControler::Wait() {
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    auto now = std::chrono::steady_clock::now();
    if (now - last < period) std::this_thread::sleep_until(last + period);
    last = std::chrono::steady_clock::now();
}

} // namespace Vesk::Game
