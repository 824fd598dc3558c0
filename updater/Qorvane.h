// The updater: brings the game installed in the current folder up to the build it carries, or
// leaves the installation as it was.
#pragma once

#include <windows.h>

namespace Qorvane {

// Returns 0 on every path; a failing system call ends the program through the "Error" box.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

} // namespace Qorvane
