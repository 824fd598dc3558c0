// Last-error helpers shared by the kernel layer.
#pragma once

#include <windows.h>

namespace kernel {

// Maps an errno value to the closest Win32 error code.
DWORD ErrorFromErrno(int err);

// Sets the last error and, when KARVELLE_PLATFORM_LOG is set, logs "<api>: <call>: <reason>".
void Fail(const char* api, const char* call, DWORD code);
void FailErrno(const char* api, const char* call, int err);

} // namespace kernel
