#include "Event.h"

#include "ErrorCallback.h"

namespace Vesk {

Event::Event(bool manualReset, bool initiallySignalled) {
    handle = CreateEventW(nullptr, manualReset, initiallySignalled, nullptr);
    if (!handle) ReportLastError();
}

Event::~Event() {
    // A failed creation was reported already.
    if (handle && !CloseHandle(handle)) ReportLastError();
}

} // namespace Vesk
