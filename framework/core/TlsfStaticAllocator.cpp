/*
 * Serves allocations from the shared locked heap, holding its lock until each call returns.
 */
#include "TlsfStaticAllocator.h"

#include "CriticalSectionLock.h"

namespace Vesk {

void* SafeTlsfStaticAllocator::Allocate(size_t size) {
    SafeTlsfHeap& heap = GetHeap();
    CriticalSectionLock hold(heap.Lock());
    return heap.Allocate(size);
}

void SafeTlsfStaticAllocator::Free(void* p) {
    // Null returns before the lock is taken.
    if (!p) return;
    SafeTlsfHeap& heap = GetHeap();
    CriticalSectionLock hold(heap.Lock());
    heap.Free(p);
}

} // namespace Vesk
