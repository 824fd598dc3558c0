#include "DefaultClock.h"

#include <mmsystem.h>

namespace Vesk {

DefaultClock::DefaultClock() {
    frequency = uint64_t(1000) << 32;
}

// The millisecond count wraps after 2^32 ms; differences of readings are taken unsigned.
uint64_t DefaultClock::GetTime() {
    return uint64_t(timeGetTime()) << 32;
}

} // namespace Vesk
