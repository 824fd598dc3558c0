/*
 * Ends the process on a fatal error: the first caller claims an atomic flag, prints the text,
 * shows the box and exits, and the flag stays set for exit-time code to query.
 */
#include "game/app/data/ShowErrorAndExit.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "wcharconv.h"

namespace Qor {

namespace {

std::atomic<bool> exitingOnError{false};

} // namespace

void ShowErrorAndExit(const wchar_t* text) {
    if (exitingOnError.exchange(true)) {
        for (;;)
            Sleep(INFINITE);
    }
    std::wstring_view body = text ? text : L"";
    // For an empty text, or one of line breaks alone, the search gives npos, and npos + 1 wraps to
    // 0, leaving an empty line.
    std::wstring_view line = body.substr(0, body.find_last_not_of(L"\r\n") + 1);
    std::fprintf(stderr, "%s\n", WideText::ToUtf8(line).c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, text ? text : L"", L"Error", MB_ICONWARNING);
    std::_Exit(3);
}

bool IsExitingOnError() {
    return exitingOnError.load();
}

} // namespace Qor
