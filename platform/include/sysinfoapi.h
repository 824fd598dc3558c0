// The system's version and clock.
#pragma once

#include "windef.h"

#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFOW {
    // By the Windows convention the caller stores sizeof(OSVERSIONINFOW) here before calling
    // GetVersionExW, which tells the callee which layout it was handed.
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW;

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info);

// Coordinated universal time.
void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
