#include "WaitableTimer.h"

#include "ErrorCallback.h"

namespace Vesk {

WaitableTimer::WaitableTimer() {
    handle = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    if (!handle) ReportLastError();
}

WaitableTimer::~WaitableTimer() {
    if (handle) CloseHandle(handle);
}

void WaitableTimer::Set(uint64_t interval) {
    // A negative due time is relative; the negation is done unsigned so no value overflows.
    LARGE_INTEGER due;
    due.QuadPart = LONGLONG(uint64_t(0) - interval);
    if (!SetWaitableTimer(handle, &due, 0, nullptr, nullptr, FALSE)) ReportLastError();
}

} // namespace Vesk
