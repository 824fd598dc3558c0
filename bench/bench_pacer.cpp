// The frame pacer for 600 frames at 60 per second on the performance counter, each frame doing
// 2 ms of work: how late each wake-up is and the frame rate over the run, against a baseline
// that sleeps the whole rest of each period on the timer alone.
#include "framework/core/PerformanceClock.h"
#include "framework/core/WaitableTimer.h"
#include "framework/game/FPSControler.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr int kFps = 60;
constexpr double kWorkSeconds = 0.002;

struct Run {
    std::vector<double> lateness; // seconds past each frame's deadline
    double seconds = 0;           // first frame's start to the last frame's end
};

void work(Vesk::Clock& clock) {
    const uint64_t start = clock.GetTime();
    while (double(clock.GetTime() - start) / double(clock.frequency) < kWorkSeconds) {
    }
}

Run runPacer(Vesk::Ptr<Vesk::Clock> clock) {
    Vesk::Game::FPSControler pacer(kFps, false, clock, nullptr);
    const double frequency = double(clock->frequency);
    Run run;
    const uint64_t first = pacer.frameTimes[pacer.ringIndex];
    for (int i = 0; i < kFrames; ++i) {
        const uint64_t last = pacer.frameTimes[pacer.ringIndex];
        work(*clock);
        pacer.Wait();
        const uint64_t end = pacer.frameTimes[pacer.ringIndex];
        run.lateness.push_back(double(end - last) / frequency - 1.0 / kFps);
    }
    run.seconds = double(pacer.frameTimes[pacer.ringIndex] - first) / frequency;
    return run;
}

// The same arithmetic with the whole remainder slept on the timer.
Run runTimerOnly(Vesk::Ptr<Vesk::Clock> clock) {
    Vesk::WaitableTimer timer;
    const double frequency = double(clock->frequency);
    Run run;
    const uint64_t first = clock->GetTime();
    uint64_t last = first;
    for (int i = 0; i < kFrames; ++i) {
        work(*clock);
        const double remaining = 1.0 / kFps - double(clock->GetTime() - last) / frequency;
        if (remaining > 0) {
            timer.Set(uint64_t(remaining * 1e7));
            timer.Wait(1000);
        }
        const uint64_t end = clock->GetTime();
        run.lateness.push_back(double(end - last) / frequency - 1.0 / kFps);
        last = end;
    }
    run.seconds = double(last - first) / frequency;
    return run;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void print(const char* name, const Run& run) {
    std::printf("%-22s late median %7.3f ms  p99 %7.3f ms  max %7.3f ms  %6.2f frames/s\n", name,
                percentile(run.lateness, 0.5) * 1e3, percentile(run.lateness, 0.99) * 1e3,
                percentile(run.lateness, 1.0) * 1e3, kFrames / run.seconds);
}

} // namespace

int main() {
    auto clock = Vesk::MakePtr<Vesk::PerformanceClock, 0, Vesk::PerformanceClockAllocator>();
    if (!clock->valid) {
        std::printf("no performance counter\n");
        return 1;
    }
    std::printf("%d frames at %d per second, %.0f ms of work per frame\n", kFrames, kFps,
                kWorkSeconds * 1e3);
    const Run timerOnly = runTimerOnly(clock);
    const Run pacer = runPacer(clock);
    print("timer only (baseline)", timerOnly);
    print("pacer", pacer);
    std::printf("median lateness, pacer / baseline: %.3f\n",
                percentile(pacer.lateness, 0.5) / percentile(timerOnly.lateness, 0.5));
    return 0;
}
