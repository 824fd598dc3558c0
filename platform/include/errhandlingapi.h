// The calling thread's last error code.
#pragma once

#include "windef.h"

DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD code);
