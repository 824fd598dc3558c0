// System message texts, the local heap they are allocated on, moving and linking files, INI files,
// string comparison and the program's entry.
#pragma once

#include "windef.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPWSTR buffer, DWORD size, void* arguments);
HLOCAL WINAPI LocalFree(HLOCAL mem);

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

BOOL WINAPI MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags);
// A second name for an existing file. Where the file system cannot link these two names the error
// is ERROR_NOT_SUPPORTED, ERROR_NOT_SAME_DEVICE or ERROR_TOO_MANY_LINKS.
BOOL WINAPI CreateHardLinkW(LPCWSTR newName, LPCWSTR existing, LPSECURITY_ATTRIBUTES security);

// INI files: section and key names match ignoring case, names and values are trimmed of blanks,
// the first matching section and key win, and lines before any section belong to none.
UINT WINAPI GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR fileName);
// A null section lists the section names, a null key the section's keys, each ending in a NUL
// and the list in a second one.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer,
                                      DWORD size, LPCWSTR fileName);
// A null key deletes the section, a null value the key. Every other line is kept as it was.
BOOL WINAPI WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value,
                                       LPCWSTR fileName);

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);

// Defined by the program; the layer's entry calls it with SW_SHOWDEFAULT.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
