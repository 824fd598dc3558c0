/*
 * Both public overloads go through one optional logger, then report the failure by the thread's
 * last error or by the returned HRESULT.
 */
#include "fail.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/errors.h"

namespace platform {
namespace {

void log(const char* api, const char* call, const char* reason) {
    // Looked up once, at the first failure; later environment changes have no effect.
    static const bool enabled = std::getenv("KARVELLE_PLATFORM_LOG") != nullptr;
    if (enabled) std::fprintf(stderr, "%s: %s: %s\n", api, call, reason);
}

} // namespace

void Fail(const char* api, const char* call, DWORD code) {
    log(api, call, kernel::ErrorText(code));
    SetLastError(code);
}

HRESULT Fail(const char* api, const char* call, const char* reason, HRESULT code) {
    log(api, call, reason);
    return code;
}

} // namespace platform
