// Modules of other processes: each process shows one module, its executable.
#pragma once

#include "windef.h"

// Fails for a process that has ended.
BOOL WINAPI EnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, LPDWORD bytesNeeded);
// As GetModuleFileNameW, for the executable of another process.
DWORD WINAPI GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size);
