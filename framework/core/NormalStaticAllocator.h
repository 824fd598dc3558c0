// The plain global heap as a static allocator: Allocate(bytes) and Free(pointer).
#pragma once

#include <cstddef>
#include <new>

namespace Vesk {

struct NormalStaticAllocator {
    static void* Allocate(size_t size) { return ::operator new(size, std::nothrow); }
    static void Free(void* p) { ::operator delete(p); }
};

} // namespace Vesk
