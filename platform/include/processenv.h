// The process's current directory.
#pragma once

#include "windef.h"

// The length written, without the NUL; when the buffer is too small, the size it needs with the
// NUL (the buffer is left alone); 0 on failure.
DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
