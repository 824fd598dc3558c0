#include "FPSControler.h"

#include "graphics/Graphics.h"

namespace Vesk::Game {
namespace {

constexpr double kUnitsPerSecond = 1e7;
// The timer may wake this much late: it is set short of the period's end by this margin, and
// the rest is waited out on the clock.
constexpr double kSpinMargin = 0.001;
// A wrap is a reading this many lines below the one before it.
constexpr int32_t kWrapLines = 10;
// A beam that never wraps is not scanning.
constexpr double kLongestWrapWait = 0.1;

// Truncated to whole 100 ns units; 0 when the time is not positive.
uint64_t unitsOf(double seconds) {
    double units = seconds * kUnitsPerSecond;
    return units >= 1.0 ? uint64_t(units) : 0;
}

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

FPSControler::FPSControler(int32_t fps, bool rasterSync, Ptr<Clock> clock,
                           Ptr<IDirect3DDevice9> device)
    : fps(fps), clock(std::move(clock)), device(std::move(device)), rasterSync(rasterSync),
      frameTimes(MakeArray<uint64_t>(uint32_t(fps))) {
    if (this->rasterSync) {
        D3DRASTER_STATUS status{};
        if (!this->device || FAILED(this->device->GetRasterStatus(0, &status)))
            this->rasterSync = false;
    }
    if (this->rasterSync) measure();
    ringIndex = 0;
    frameTimes[0] = this->clock->GetTime();
}

// Later failures are not tested: the status stays zeroed, which reads as line 0.
FPSControler::Beam FPSControler::readBeam() {
    D3DRASTER_STATUS status{};
    device->GetRasterStatus(0, &status);
    if (status.InVBlank) return Beam{0, false};
    return Beam{int32_t(status.ScanLine), true};
}

double FPSControler::secondsSince(uint64_t then) {
    return double(clock->GetTime() - then) / double(clock->frequency);
}

bool FPSControler::awaitWrap(int32_t& previous, uint64_t* firstVisibleTime,
                             int32_t* firstVisibleLine) {
    const uint64_t start = clock->GetTime();
    for (;;) {
        Beam beam = readBeam();
        if (firstVisibleLine && *firstVisibleLine < 0 && beam.visible) {
            *firstVisibleLine = beam.line;
            *firstVisibleTime = clock->GetTime();
        }
        const bool wrapped = beam.line < previous - kWrapLines;
        previous = beam.line;
        if (wrapped) return true;
        if (beam.line > bottomLine) bottomLine = beam.line;
        if (secondsSince(start) > kLongestWrapWait) return false;
    }
}

void FPSControler::measure() {
    int32_t previous = readBeam().line;
    bottomLine = previous;
    rasterSync = false;
    if (!awaitWrap(previous, nullptr, nullptr)) return;
    const uint64_t t0 = clock->GetTime();
    uint64_t tFirst = t0;
    int32_t firstVisible = -1;
    if (!awaitWrap(previous, &tFirst, &firstVisible)) return;
    if (firstVisible < 0) firstVisible = 0;
    for (int i = 0; i < 3; ++i)
        if (!awaitWrap(previous, nullptr, nullptr)) return;
    const uint64_t t2 = clock->GetTime();
    // Four refresh periods, rounded.
    const uint64_t periodTicks = (t2 - t0 + 2) >> 2;
    const double rate = double(clock->frequency) / double(periodTicks);
    if (!(rate - fps < 3.0 && fps - rate < 3.0)) return;
    // Only a beam that moves through visible lines tells where the blank ends.
    if (bottomLine == firstVisible) return;
    const double period = 1.0 / rate;
    const double offset = double(tFirst - t0) / double(clock->frequency);
    const double blank =
        offset - (period - offset) * firstVisible / double(bottomLine - firstVisible);
    activeTime = blank > 0 ? period - blank : period;
    rasterSync = true;
}

void FPSControler::Wait() {
    const uint64_t last = frameTimes[ringIndex];
    ringIndex = (ringIndex + 1) % uint32_t(fps);
    const uint64_t now = clock->GetTime();
    const double remaining = 1.0 / fps - double(now - last) / double(clock->frequency);
    if (remaining <= 0) {
        frameTimes[ringIndex] = now;
        return;
    }
    if (rasterSync && !Graphics::GetInstance()->deviceLost)
        waitForRefresh();
    else
        waitForPeriodEnd(last, remaining);
    frameTimes[ringIndex] = clock->GetTime();
}

// Ends at the start of the next refresh, whatever is left of the period.
void FPSControler::waitForRefresh() {
    const int32_t line = readBeam().line;
    if (line < bottomLine) {
        const double t = (bottomLine - line) * activeTime / bottomLine - 0.001;
        if (uint64_t units = unitsOf(t)) Sleep(units);
    }
    while (readBeam().line > bottomLine / 4)
        cpuRelax();
}

void FPSControler::waitForPeriodEnd(uint64_t last, double remaining) {
    if (uint64_t units = unitsOf(remaining - kSpinMargin)) Sleep(units);
    const double period = 1.0 / fps;
    while (secondsSince(last) < period)
        cpuRelax();
}

void FPSControler::Sleep(uint64_t units) {
    timer.Set(units);
    timer.Wait(1000);
}

} // namespace Vesk::Game
