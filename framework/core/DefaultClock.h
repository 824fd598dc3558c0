// The millisecond clock: timeGetTime in the high 32 bits of each reading.
#pragma once

#include "Clock.h"
#include "CounterObj.h"
#include "PoolStaticAllocator.h"

namespace Vesk {

class DefaultClock final : public Clock {
public:
    DefaultClock();
    uint64_t GetTime() override;
};

// Its counter block comes from the smallest pool that holds it.
using DefaultClockAllocator = PoolStaticAllocator<32>;
static_assert(sizeof(ObjCounter<DefaultClock, 0, DefaultClockAllocator>) <=
              DefaultClockAllocator::kCapacity);

} // namespace Vesk
