// Last-error helpers shared by the kernel layer.
#pragma once

#include <windows.h>

#include "common/fail.h"

namespace kernel {

// Maps an errno value to the closest Win32 error code.
DWORD ErrorFromErrno(int err);

// The system message of a Win32 error code (what FormatMessageW says).
const char* ErrorText(DWORD code);

using platform::Fail;

// Fail with the Win32 code closest to errno value err.
template <class Result>
Result FailErrno(const char* api, const char* call, int err, Result result) {
    return Fail(api, call, ErrorFromErrno(err), result);
}

} // namespace kernel
