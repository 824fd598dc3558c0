// Synchronisation objects and waits.
#pragma once

#include "windef.h"

// ---- Events ---------------------------------------------------------------------------------
BOOL WINAPI SetEvent(HANDLE event);
// ---- End of events --------------------------------------------------------------------------
