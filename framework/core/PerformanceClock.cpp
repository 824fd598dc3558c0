/*
 * Reads the Windows performance counter: the constructor fetches the ticks per second once, and
 * GetTime returns raw ticks, or 0 after a failure.
 */
#include "PerformanceClock.h"

#include <windows.h>

#include "ErrorCallback.h"

namespace Vesk {

PerformanceClock::PerformanceClock() {
    LARGE_INTEGER ticks;
    if (!QueryPerformanceFrequency(&ticks)) return;
    frequency = uint64_t(ticks.QuadPart);
    valid = true;
}

uint64_t PerformanceClock::GetTime() {
    LARGE_INTEGER ticks;
    if (!QueryPerformanceCounter(&ticks)) {
        ReportLastError();
        return 0;
    }
    return uint64_t(ticks.QuadPart);
}

} // namespace Vesk
