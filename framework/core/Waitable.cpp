/*
 * Turns the outcome of a kernel wait into one bool.
 */
#include "Waitable.h"

#include "ErrorCallback.h"

namespace Vesk {

bool Waitable::Wait(uint32_t milliseconds) {
    DWORD result = WaitForSingleObject(handle, milliseconds);
    if (result == WAIT_OBJECT_0) return true;
    if (result == WAIT_FAILED) ReportLastError();
    // A timeout also ends here, unreported.
    return false;
}

} // namespace Vesk
