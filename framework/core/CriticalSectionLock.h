// Holds a critical section for one scope, and leaves it again if an exception passes.
#pragma once

#include <windows.h>

#include "Noncopyable.h"

namespace Vesk {

class CriticalSectionLock : public Noncopyable {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION* section) : section(section) {
        EnterCriticalSection(section);
    }
    ~CriticalSectionLock() { LeaveCriticalSection(section); }

private:
    CRITICAL_SECTION* section;
};

} // namespace Vesk
