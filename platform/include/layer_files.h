// Files as this system needs them beyond the Windows API: a new program file that its owner may
// run (POSIX keeps the right to run a file in its mode bits).
#pragma once

#include "windef.h"

// Like CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, ...), with the mode 0777 less
// the process's umask.
HANDLE WINAPI LayerCreateNewExecutableW(LPCWSTR name);
