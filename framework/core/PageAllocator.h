// Runs of 4 KiB pages carved from 64 KiB reservations, and larger blocks straight from the system:
// the only place the framework asks the system for memory. One lock covers every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <windows.h>

#include "Noncopyable.h"

namespace Vesk {

class PageAllocator : public Noncopyable {
public:
    static constexpr size_t kPageBytes = 4096;
    static constexpr uint32_t kRegionPages = 16;
    static constexpr size_t kRegionBytes = kPageBytes * kRegionPages;
    // Runs of 1 to 15 pages come from regions; a free run of 16 pages never stays.
    static constexpr uint32_t kMaxRunPages = kRegionPages - 1;
    static constexpr size_t kRegionLimitBytes = kPageBytes * kMaxRunPages;

    PageAllocator();
    ~PageAllocator();

    // The process-wide instance, made on first use and never destroyed.
    static PageAllocator& GetInstance();
    // Allocate on the process-wide instance.
    static void* AllocateLarge(size_t n) { return GetInstance().Allocate(n); }

    // Committed, zeroed, read-write pages of at least n bytes; null after a reported failure.
    void* Allocate(size_t n);
    // p must come from Allocate; null is ignored.
    void Free(void* p);

    uint32_t RegionCount();

private:
    struct PageRecord;
    struct Region;

    void* takeRun(Region* region, uint32_t listIndex, uint32_t lengthIndex);
    void* newRegion(uint32_t lengthIndex);
    void freeRun(Region* region, uint32_t first);
    void unlinkRegion(Region* region);

    Region* first = nullptr;
    Region* last = nullptr;
    CRITICAL_SECTION lock;
};

} // namespace Vesk
