// Modules: the running program's handle, run-time loading of optional system libraries and the
// resources linked into the program.
#pragma once

#include "windef.h"

typedef intptr_t(WINAPI* FARPROC)();
typedef struct HRSRC__* HRSRC;
typedef void* HGLOBAL;

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
HMODULE WINAPI LoadLibraryW(LPCWSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, const char* procName);
BOOL WINAPI FreeLibrary(HMODULE module);

// The full path of the running program (module null). A path that does not fit is cut to size - 1
// characters, returns size and sets ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Resources: name and type are integer ids (MAKEINTRESOURCEW); the module is the program's own.
// The bytes stay where they are for the life of the process; nothing needs to be freed.
HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL loaded);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
