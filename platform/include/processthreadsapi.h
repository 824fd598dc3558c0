// Threads of this process (identity, exit codes, priority) and other processes.
#pragma once

#include "windef.h"

#define STILL_ACTIVE 259u

DWORD WINAPI GetCurrentThreadId(void);
BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Accepted and ignored: every thread runs at the default priority.
BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);

#define PROCESS_VM_READ 0x0010
#define PROCESS_QUERY_INFORMATION 0x0400

DWORD WINAPI GetCurrentProcessId(void);
// The handle is waitable: it is signalled once the process has ended (a zombie has ended).
HANDLE WINAPI OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// Only the creation time is filled (to the kernel's clock tick); the other three are zero. Fails
// for a process that has ended.
BOOL WINAPI GetProcessTimes(HANDLE process, LPFILETIME creation, LPFILETIME exit,
                            LPFILETIME kernelTime, LPFILETIME userTime);
