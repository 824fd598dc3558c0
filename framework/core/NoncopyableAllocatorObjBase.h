// Base of uncounted objects that live on one of the framework's allocators.
#pragma once

#include <cstddef>

#include "Noncopyable.h"

namespace Vesk {

// new of a derived class takes its memory from A (null when A has none: nothing is constructed);
// delete gives it back to A.
template <class A> class NoncopyableAllocatorObjBase : public Noncopyable {
public:
    static void* operator new(size_t size) noexcept { return A::Allocate(size); }
    static void operator delete(void* p) noexcept { A::Free(p); }
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    NoncopyableAllocatorObjBase() = default;
    ~NoncopyableAllocatorObjBase() = default;
};

} // namespace Vesk
