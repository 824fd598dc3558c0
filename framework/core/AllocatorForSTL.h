// Standard-container allocator over one of the framework's allocators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "PoolStaticAllocator.h"
#include "TlsfStaticAllocator.h"

namespace Vesk {

// A pool named as the allocator is reached through its static front (which takes a locked
// pool's lock around each call).
template <class A> struct StaticFrontOf { using Type = A; };
template <size_t S, uint32_t N, class A> struct StaticFrontOf<PoolObjAllocator<S, N, A>> {
    using Type = PoolStaticAllocator<S, N, A>;
};
template <size_t S, uint32_t N, class A> struct StaticFrontOf<SafePoolObjAllocator<S, N, A>> {
    using Type = SafePoolStaticAllocator<S, N, A>;
};

template <class T, class A = TlsfStaticAllocator> class AllocatorForSTL {
    using Front = typename StaticFrontOf<A>::Type;
    static_assert(alignof(T) <= 16, "the heaps align to 16 bytes");

public:
    using value_type = T;
    template <class U> struct rebind { using other = AllocatorForSTL<U, A>; };

    AllocatorForSTL() noexcept = default;
    template <class U> AllocatorForSTL(const AllocatorForSTL<U, A>&) noexcept {}

    T* allocate(size_t k) {
        if (k > SIZE_MAX / 2 / sizeof(T)) throw std::bad_array_new_length();
        void* p = Front::Allocate(k * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { Front::Free(p); }

    template <class U> bool operator==(const AllocatorForSTL<U, A>&) const noexcept { return true; }
};

} // namespace Vesk
