// The program's entry: calls wWinMain as the Windows start-up code does.
#include <windows.h>

#include <string>

#include "wcharconv.h"

int main(int argc, char** argv) {
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += L' ';
        commandLine += WideText::FromUtf8(argv[i]);
    }
    return wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
