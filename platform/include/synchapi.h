// Synchronisation objects of the Windows API.
#pragma once

#include "windef.h"

// ---- Critical sections ----------------------------------------------------------------------
// Recursive like the system's: the owning thread may enter again and leaves as often.
// The storage holds the layer's own mutex; its size is not the system's.
typedef struct _CRITICAL_SECTION {
    alignas(8) BYTE opaque[64];
} CRITICAL_SECTION, *LPCRITICAL_SECTION;

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
// ---- End of critical sections ---------------------------------------------------------------
