// The updater's entry.
#include "Qorvane.h"

// Forwards the four arguments unchanged and returns the callee's exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    return Qorvane::wWinMain(instance, previous, commandLine, showCommand);
}
