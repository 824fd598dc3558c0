// Starting and ending threads through the C run-time.
#pragma once

#include <cstdint>

#include "windef.h"

// Returns the thread handle, or 0 with errno and the last error set.
uintptr_t __cdecl _beginthreadex(void* security, unsigned stackSize,
                                 unsigned(__stdcall* entry)(void*), void* argument, unsigned flags,
                                 unsigned* threadId);
// Ends the calling thread with the given exit code; destructors of the frames it leaves run.
[[noreturn]] void __cdecl _endthreadex(unsigned exitCode);
