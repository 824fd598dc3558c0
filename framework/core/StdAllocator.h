// Standard-library containers on a Vesk static allocator (the TLSF heap by default).
#pragma once

#include <cstddef>
#include <new>

#include "TlsfStaticAllocator.h"

namespace Vesk {

template <class T, class A = TlsfStaticAllocator> struct StdAllocator {
    using value_type = T;

    StdAllocator() = default;
    template <class U> StdAllocator(const StdAllocator<U, A>&) {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = A::Allocate(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { A::Free(p); }

    template <class U> bool operator==(const StdAllocator<U, A>&) const { return true; }
};

} // namespace Vesk
