// Module handles and module paths, shared by the module and process calls.
#pragma once

#include <windows.h>

#include <string>

namespace kernel {

// The one module of every process, its executable. Nothing dereferences module handles.
inline HMODULE ProgramModule() {
    return reinterpret_cast<HMODULE>(0x400000);
}

// The target of a symbolic link such as "/proc/self/exe"; false with errno set.
bool ReadLink(const std::string& link, std::string& target);

// Copies a module path out as GetModuleFileNameW does: a path that does not fit is cut to
// size - 1 characters and the result is size, with ERROR_INSUFFICIENT_BUFFER.
DWORD CopyModulePath(const std::string& path, LPWSTR buffer, DWORD size, const char* api);

} // namespace kernel
