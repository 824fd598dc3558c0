// The pool whose slots fit the counter block of a type, for types whose blocks come from pools.
#pragma once

#include "CounterObj.h"
#include "NormalStaticAllocator.h"
#include "PoolStaticAllocator.h"
#include "Ptr.h"

namespace Vesk {

constexpr size_t RoundUpTo16(size_t n) {
    return (n + 15) / 16 * 16;
}

// Block sizes do not depend on the allocator, so any stands in for measuring them.
template <class T>
constexpr size_t kObjCounterBytes = sizeof(ObjCounter<T, 0, NormalStaticAllocator>);
template <class I>
constexpr size_t kComCounterBytes = sizeof(ComCounter<I, 0, NormalStaticAllocator>);

template <class T> using ObjCounterPool = PoolStaticAllocator<RoundUpTo16(kObjCounterBytes<T>)>;
template <class I> using ComCounterPool = PoolStaticAllocator<RoundUpTo16(kComCounterBytes<I>)>;

} // namespace Vesk

// Names the fitting pool as T's counter allocator (use at namespace scope, after T's class).
#define VESK_COUNTER_BLOCKS_FROM_POOL(T)                                                           \
    template <> struct Vesk::CounterAllocatorFor<T, 0> {                                           \
        using Type = Vesk::ObjCounterPool<T>;                                                      \
        static_assert(Vesk::kObjCounterBytes<T> <= Type::kCapacity);                               \
    }
