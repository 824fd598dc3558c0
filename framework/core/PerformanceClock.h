// The performance counter as a clock.
#pragma once

#include "Clock.h"
#include "CounterObj.h"
#include "PoolStaticAllocator.h"

namespace Vesk {

class PerformanceClock final : public Clock {
public:
    // Invalid, with no frequency, when the counter's frequency cannot be read.
    PerformanceClock();
    // A failing read is reported through the error callback.
    uint64_t GetTime() override;

    bool valid = false;
};

// Its counter block comes from the smallest pool that holds it.
using PerformanceClockAllocator = PoolStaticAllocator<40>;
static_assert(sizeof(ObjCounter<PerformanceClock, 0, PerformanceClockAllocator>) <=
              PerformanceClockAllocator::kCapacity);

} // namespace Vesk
