// Conversions between file times and calendar times.
#pragma once

#include "minwinbase.h"

// Fails for times at or above 2^63 (100-ns units).
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
