// Clocks: the millisecond clock and the performance counter, both on CLOCK_MONOTONIC.
#include <ctime>
#include <timeapi.h>
#include <windows.h>

#include "errors.h"

namespace {

constexpr LONGLONG kNanosecondsPerSecond = 1000000000;

// Counts from an arbitrary start and isn't moved by changes to the wall clock, so only differences
// mean anything.
LONGLONG monotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 5 s and 250 ns give 5000000250, which is why the seconds are widened first.
    return LONGLONG(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace

DWORD WINAPI timeGetTime(void) {
    // Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two readings stays right
    // across one wrap.
    return DWORD(uint64_t(monotonicNanoseconds()) / 1000000);
}

MMRESULT WINAPI timeBeginPeriod(UINT) {
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT) {
    return TIMERR_NOERROR;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count)
        return kernel::Fail("QueryPerformanceCounter", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    count->QuadPart = monotonicNanoseconds();
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return kernel::Fail("QueryPerformanceFrequency", "arguments", ERROR_INVALID_PARAMETER,
                            FALSE);
    // Must match the counter's unit: one tick is one nanosecond.
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}
