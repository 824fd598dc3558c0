/*
 * Passes the system's text for a failed call to one replaceable callback, which terminates the
 * program until another is set.
 */
#include "ErrorCallback.h"

#include <exception>
#include <windows.h>

namespace Vesk {

void DefaultErrorCallback(const wchar_t*) {
    std::terminate();
}

ErrorCallbackFunction ErrorCallback = DefaultErrorCallback;

void ReportLastError() {
    LPWSTR text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    // Text is still null if the system gave no message; the callback then gets an empty string.
    ErrorCallback(text ? text : L"");
    LocalFree(text);
}

} // namespace Vesk
