// Static fronts over the pool singletons, with Allocate(bytes) and Free(pointer) like the other
// allocators: requests that fit a slot take one, larger ones get a block of their own from A.
#pragma once

#include <unknwn.h>

#include <cstddef>
#include <type_traits>

#include "CounterObj.h"
#include "CriticalSectionLock.h"
#include "PoolObjAllocator.h"
#include "TlsfStaticAllocator.h"

namespace Vesk {

template <size_t S, uint32_t N = 64, class A = TlsfStaticAllocator> struct PoolStaticAllocator {
    using Pool = PoolObjAllocator<S, N, A>;
    static constexpr size_t kCapacity = Pool::kSlotBytes;

    static void* Allocate(size_t n) { return Pool::GetInstance()->AllocateFront(n); }
    static void Free(void* p) { Pool::GetInstance()->FreeFront(p); }
};

// The pool whose slots hold one counter block of T: pools are named by the block size they fit.
template <class T, int N = 0>
using CounterPoolAllocator = PoolStaticAllocator<sizeof(ObjCounter<T, N, TlsfStaticAllocator>)>;

// Holds the pool's lock around each call.
template <size_t S, uint32_t N = 32, class A = SafeTlsfStaticAllocator>
struct SafePoolStaticAllocator {
    using Pool = SafePoolObjAllocator<S, N, A>;
    static constexpr size_t kCapacity = Pool::kSlotBytes;

    static void* Allocate(size_t n) {
        Pool* pool = Pool::GetInstance();
        CriticalSectionLock hold(pool->Lock());
        return pool->AllocateFront(n);
    }
    static void Free(void* p) {
        if (!p) return;
        Pool* pool = Pool::GetInstance();
        CriticalSectionLock hold(pool->Lock());
        pool->FreeFront(p);
    }
};

// COM interface counters all have one size: main-thread ones share a pool, thread-shared ones a
// locked pool (their last release may come on any thread).
template <int N>
using ComCounterAllocator = std::conditional_t<
    N == 0, PoolStaticAllocator<sizeof(ComCounter<IUnknown, 0, TlsfStaticAllocator>)>,
    SafePoolStaticAllocator<sizeof(ComCounter<IUnknown, 1, SafeTlsfStaticAllocator>)>>;

// Type-erased small blocks: a caller keeps the matching free routine with the block.
struct SmallObjectAllocatorTable {
    static constexpr int kClasses = 5;
    // The pools for 8, 16, 24, 32 and 40 bytes; what each slot really holds.
    static constexpr size_t kCapacity[kClasses] = {
        PoolStaticAllocator<8>::kCapacity, PoolStaticAllocator<16>::kCapacity,
        PoolStaticAllocator<24>::kCapacity, PoolStaticAllocator<32>::kCapacity,
        PoolStaticAllocator<40>::kCapacity};

    void* (*allocate[kClasses])(size_t);
    void (*free[kClasses])(void*);

    static const SmallObjectAllocatorTable& Get();
    // The smallest class whose slots hold n bytes, or -1.
    static constexpr int ClassFor(size_t n) {
        for (int i = 0; i < kClasses; ++i)
            if (n <= kCapacity[i]) return i;
        return -1;
    }
};

} // namespace Vesk
