#include "CollectMemory.h"

#include "CriticalSectionLock.h"
#include "PoolAllocatorManager.h"
#include "TlsfStaticAllocator.h"

namespace Vesk {

// The locked heap's lock is left before the pool-list lock is taken: a locked pool takes its own
// lock and then the heap's, and the list lock comes before both.
void CollectMemory() {
    TlsfStaticAllocator::GetHeap().ReleaseFreePools();
    {
        SafeTlsfHeap& heap = SafeTlsfStaticAllocator::GetHeap();
        CriticalSectionLock hold(heap.Lock());
        heap.ReleaseFreePools();
    }
    PoolAllocatorManager::ReleaseAllSpare();
}

} // namespace Vesk
