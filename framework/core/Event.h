// An event object; users signal and reset it with SetEvent / ResetEvent on its handle.
#pragma once

#include "Waitable.h"

namespace Vesk {

class Event : public Waitable {
public:
    // A creation failure is reported and leaves the handle null.
    Event(bool manualReset, bool initiallySignalled);
    ~Event() override;
};

} // namespace Vesk
