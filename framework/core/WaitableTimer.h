// A manual-reset, unnamed waitable timer: set once, it stays signalled until set again.
#pragma once

#include "Waitable.h"

namespace Vesk {

class WaitableTimer : public Waitable {
public:
    WaitableTimer();
    ~WaitableTimer() override;

    // Fires once, `interval` 100 ns units from now. Failures are reported.
    void Set(uint64_t interval);
};

} // namespace Vesk
