// Stand-in for the kernel's events until they are linked in: signals nothing.
#include <windows.h>
#include <synchapi.h>

BOOL WINAPI SetEvent(HANDLE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
