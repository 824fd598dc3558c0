// The layer's one failure report: "<api>: <call>: <reason>" on standard error when
// KARVELLE_PLATFORM_LOG is set, and the failing call's result handed back, so that each failure
// path is one line.
#pragma once

#include <windows.h>

namespace platform {

// A Win32 call: the code becomes the calling thread's last error and its message is the reason.
void Fail(const char* api, const char* call, DWORD code);

// The same, returning result, the call's own failure value (FALSE, nullptr, 0, ...).
template <class Result> Result Fail(const char* api, const char* call, DWORD code, Result result) {
    Fail(api, call, code);
    return result;
}

// A COM method: its HRESULT is the code, and the last error is left alone.
HRESULT Fail(const char* api, const char* call, const char* reason, HRESULT code);

} // namespace platform
