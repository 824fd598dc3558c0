// The pool singletons: plain pools for the main thread and locked pools for any thread.
#pragma once

#include "PoolObjAllocatorBase.h"

namespace Vesk {

// Main thread only, no lock.
template <size_t S, uint32_t N, class A>
class PoolObjAllocator final : public PoolObjAllocatorBase<S, N, A> {
public:
    PoolObjAllocator() = default;

    // Made on first use, registered for the clean-up, never destroyed.
    static PoolObjAllocator* GetInstance() {
        static PoolObjAllocator* instance = [] {
            auto* pool = new PoolObjAllocator;
            pool->Register();
            return pool;
        }();
        return instance;
    }
};

// Every call runs inside Lock(), taken by the caller; ReleaseSpare takes it itself. Lock order:
// the pool's lock before the lock of A's heap.
template <size_t S, uint32_t N, class A>
class SafePoolObjAllocator final : public PoolObjAllocatorBase<S, N, A> {
public:
    SafePoolObjAllocator() { InitializeCriticalSection(&lock); }
    ~SafePoolObjAllocator() {
        this->Unregister();
        DeleteCriticalSection(&lock);
    }

    static SafePoolObjAllocator* GetInstance() {
        static SafePoolObjAllocator* instance = [] {
            auto* pool = new SafePoolObjAllocator;
            pool->Register();
            return pool;
        }();
        return instance;
    }

    CRITICAL_SECTION* Lock() { return &lock; }

    void ReleaseSpare() override {
        EnterCriticalSection(&lock);
        PoolObjAllocatorBase<S, N, A>::ReleaseSpare();
        LeaveCriticalSection(&lock);
    }

private:
    CRITICAL_SECTION lock;
};

} // namespace Vesk
