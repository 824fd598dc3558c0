// Base of every slot pool: the process-wide list of pools that the memory clean-up walks.
#pragma once

#include <cstdint>
#include <windows.h>

#include "Noncopyable.h"

namespace Vesk {

class PoolAllocatorManager : public Noncopyable {
public:
    // Gives the pool's wholly free spare chunks back to their allocator.
    virtual void ReleaseSpare() = 0;

    // Guards the pool list; made on first use and never destroyed.
    static CRITICAL_SECTION* GetListLock();
    // ReleaseSpare on every registered pool, newest first, inside the list lock.
    static void ReleaseAllSpare();

protected:
    PoolAllocatorManager() = default;
    ~PoolAllocatorManager() { Unregister(); }

    // Joins the front of the list. Called once the pool is fully built, so the clean-up never
    // reaches a half-made pool.
    void Register();
    void Unregister();

private:
    PoolAllocatorManager* prev = nullptr;
    PoolAllocatorManager* next = nullptr;
    uint8_t registered = 0;
};

} // namespace Vesk
