// Threads of this process: identity, exit codes and priority.
#pragma once

#include "windef.h"

#define STILL_ACTIVE 259u

DWORD WINAPI GetCurrentThreadId(void);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Accepted and ignored: every thread runs at the default priority.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
