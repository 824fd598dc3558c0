// The process-wide heaps behind most allocations: the main-thread heap and its locked twin.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace Vesk {

// Every pointer handed out is aligned to 16 bytes.
struct TlsfStaticAllocator {
    static void* Allocate(size_t size) { return std::aligned_alloc(16, (size + 31) & ~size_t(15)); }
    static void Free(void* p) { std::free(p); }
};

struct SafeTlsfStaticAllocator {
    static void* Allocate(size_t size) { return std::aligned_alloc(16, (size + 31) & ~size_t(15)); }
    static void Free(void* p) { std::free(p); }
};

} // namespace Vesk
