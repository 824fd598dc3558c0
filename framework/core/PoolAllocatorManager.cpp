/*
 * Keeps the process-wide list of pools, doubly linked and guarded by one lock. Register and
 * Unregister ignore a repeated call, and ReleaseAllSpare holds the lock for its whole walk, so no
 * pool can leave the list while it is visited.
 */
#include "PoolAllocatorManager.h"

#include "CriticalSectionLock.h"

namespace Vesk {

namespace {

PoolAllocatorManager* listHead = nullptr;

} // namespace

CRITICAL_SECTION* PoolAllocatorManager::GetListLock() {
    // Never deleted, so pools destroyed late can still lock it.
    static CRITICAL_SECTION* lock = [] {
        auto* section = new CRITICAL_SECTION;
        InitializeCriticalSection(section);
        return section;
    }();
    return lock;
}

void PoolAllocatorManager::Register() {
    CriticalSectionLock hold(GetListLock());
    if (registered) return;
    prev = nullptr;
    next = listHead;
    if (next) next->prev = this;
    listHead = this;
    registered = 1;
}

void PoolAllocatorManager::Unregister() {
    CriticalSectionLock hold(GetListLock());
    if (!registered) return;
    (prev ? prev->next : listHead) = next;
    if (next) next->prev = prev;
    prev = next = nullptr;
    registered = 0;
}

void PoolAllocatorManager::ReleaseAllSpare() {
    CriticalSectionLock hold(GetListLock());
    for (PoolAllocatorManager* pool = listHead; pool; pool = pool->next)
        pool->ReleaseSpare();
}

} // namespace Vesk
