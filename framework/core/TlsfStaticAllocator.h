// The process-wide heaps behind most allocations: the main-thread heap and its locked twin.
#pragma once

#include <cstddef>

#include "TlsfHeap.h"

namespace Vesk {

// Main thread only. Every pointer handed out is aligned to 16 bytes.
struct TlsfStaticAllocator {
    // Made on first use and never destroyed.
    static TlsfHeap& GetHeap() {
        static TlsfHeap* heap = new TlsfHeap;
        return *heap;
    }
    static void* Allocate(size_t size) { return GetHeap().Allocate(size); }
    static void Free(void* p) { GetHeap().Free(p); }
};

// Any thread: each call holds the locked heap's lock.
struct SafeTlsfStaticAllocator {
    static SafeTlsfHeap& GetHeap() {
        static SafeTlsfHeap* heap = new SafeTlsfHeap;
        return *heap;
    }
    static void* Allocate(size_t size);
    static void Free(void* p);
};

} // namespace Vesk
