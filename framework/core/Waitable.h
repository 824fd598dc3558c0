// Owner of one waitable kernel handle: events, timers and threads build on it.
#pragma once

#include <cstdint>
#include <windows.h>

#include "Noncopyable.h"

namespace Vesk {

class Waitable : public Noncopyable {
public:
    virtual ~Waitable() = default;
    virtual HANDLE GetHandle() { return handle; }
    // True only when the object was signalled within the time (INFINITE: no limit); a failing
    // wait is reported through the error callback.
    virtual bool Wait(uint32_t milliseconds);

protected:
    Waitable() = default;

    HANDLE handle = nullptr;
};

} // namespace Vesk
