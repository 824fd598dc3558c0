// The multimedia millisecond clock.
#pragma once

#include "windef.h"

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0u
#define TIMERR_NOCANDO 97u

// Milliseconds of a monotonic clock; wraps after 2^32 ms.
DWORD WINAPI timeGetTime(void);
// Timer resolution requests: the clocks here are always fine-grained.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);
