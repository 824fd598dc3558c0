// Modules: the running program's handle and run-time loading of optional system libraries.
#pragma once

#include "windef.h"

typedef intptr_t(WINAPI* FARPROC)();

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, const char* procName);
BOOL WINAPI FreeLibrary(HMODULE module);

// The full path of the running program (module null). A path that does not fit is cut to size - 1
// characters, returns size and sets ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
