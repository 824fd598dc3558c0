// Files as this system needs them beyond the Windows API: a new program file that its owner may
// run (POSIX keeps the right to run a file in its mode bits), a lock on a folder, and profile (INI)
// files read and written as the profile functions do.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

// Like CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, ...), with the mode 0777 less
// the process's umask.
HANDLE WINAPI LayerCreateNewExecutableW(LPCWSTR name);

// An exclusive lock on a folder, held until the handle is closed or the process ends; no file is
// made. INVALID_HANDLE_VALUE with ERROR_SHARING_VIOLATION when another process holds it.
HANDLE WINAPI LayerLockFolderW(LPCWSTR folder);

// The profile functions read at most this many bytes of a file; a longer one (or a device that
// never ends) reads as a file that cannot be read, so every key takes its default.
constexpr DWORD kLayerProfileMaxBytes = 1u << 20;

// The file's text in UTF-8 as the profile functions see it: a file that starts with the UTF-16LE
// byte-order mark is decoded (and *utf16 set), any other is taken as it is. FALSE with the last
// error set when the file cannot be read whole within the bound (ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND when it is missing).
BOOL WINAPI LayerReadProfileTextW(LPCWSTR fileName, std::string& text, BOOL* utf16);

// A profile file's bytes as text in UTF-8, decoded as LayerReadProfileTextW decodes a file.
std::string LayerProfileText(std::string_view bytes, BOOL* utf16);

// What GetPrivateProfileIntW gives for a file of that text (in UTF-8).
UINT LayerProfileInt(std::string_view text, LPCWSTR section, LPCWSTR key, INT fallback);

// The bytes of a profile file holding text (UTF-8): UTF-16LE behind its byte-order mark when
// utf16, else the text itself.
std::string LayerProfileBytes(std::string_view text, BOOL utf16);
