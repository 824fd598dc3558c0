// The system clock.
#pragma once

#include "windef.h"

// Coordinated universal time.
void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
