#include "PageAllocator.h"

#include <new>

#include "CriticalSectionLock.h"
#include "ErrorCallback.h"

namespace Vesk {

// Each page of a region has a record; a run's first record carries its list links and both its
// first and last records carry its length index (pages - 1), so neighbours are found in O(1).
struct PageAllocator::PageRecord {
    PageRecord* next;
    PageRecord** back; // the list head or the previous run's next; null while the run is in use
    uint32_t lengthIndex;
    uint8_t* address;
};

struct PageAllocator::Region {
    uint8_t* base; // 64 KiB aligned
    PageRecord pages[kRegionPages];
    PageRecord* heads[kMaxRunPages]; // free runs by length index
    uint32_t bitmap;                 // bit i: heads[i] is not empty
    Region* next;
    Region* prev;
};

namespace {

template <class R> void setLength(R* region, uint32_t first, uint32_t lengthIndex) {
    region->pages[first].lengthIndex = lengthIndex;
    region->pages[first + lengthIndex].lengthIndex = lengthIndex;
}

template <class R> void pushRun(R* region, uint32_t first, uint32_t lengthIndex) {
    auto* run = &region->pages[first];
    setLength(region, first, lengthIndex);
    run->next = region->heads[lengthIndex];
    if (run->next) run->next->back = &run->next;
    run->back = &region->heads[lengthIndex];
    region->heads[lengthIndex] = run;
    region->bitmap |= 1u << lengthIndex;
}

template <class R, class P> void unlinkRun(R* region, P* run) {
    *run->back = run->next;
    if (run->next) run->next->back = run->back;
    if (!region->heads[run->lengthIndex]) region->bitmap &= ~(1u << run->lengthIndex);
    run->back = nullptr;
}

bool commitPages(uint8_t* address, uint32_t pages) {
    void* got = VirtualAlloc(address, size_t(pages) * PageAllocator::kPageBytes, MEM_COMMIT,
                             PAGE_READWRITE);
    if (got == address) return true;
    ReportLastError();
    return false;
}

} // namespace

PageAllocator::PageAllocator() {
    InitializeCriticalSection(&lock);
}

PageAllocator::~PageAllocator() {
    while (first) {
        Region* region = first;
        unlinkRegion(region);
        VirtualFree(region->base, 0, MEM_RELEASE);
        delete region;
    }
    DeleteCriticalSection(&lock);
}

PageAllocator& PageAllocator::GetInstance() {
    static PageAllocator* instance = new PageAllocator;
    return *instance;
}

void* PageAllocator::Allocate(size_t n) {
    CriticalSectionLock hold(&lock);
    if (n > kRegionLimitBytes) {
        void* p = VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!p) ReportLastError();
        return p;
    }
    uint32_t k = n ? uint32_t((n - 1) / kPageBytes) : 0;
    for (Region* region = first; region; region = region->next) {
        uint32_t bits = region->bitmap >> k;
        if (bits) return takeRun(region, k + uint32_t(__builtin_ctz(bits)), k);
    }
    return newRegion(k);
}

// Takes the first run of list j for a run of length index k, splitting off the rest.
void* PageAllocator::takeRun(Region* region, uint32_t j, uint32_t k) {
    PageRecord* run = region->heads[j];
    uint32_t i = uint32_t(run - region->pages);
    unlinkRun(region, run);
    if (j > k) {
        setLength(region, i, k);
        pushRun(region, i + k + 1, j - k - 1);
    }
    if (commitPages(run->address, k + 1)) return run->address;
    freeRun(region, i); // an uncommitted run is no use to the caller
    return nullptr;
}

void* PageAllocator::newRegion(uint32_t k) {
    void* base = VirtualAlloc(nullptr, kRegionBytes, MEM_RESERVE, PAGE_READWRITE);
    if (!base) {
        ReportLastError();
        return nullptr;
    }
    Region* region = new (std::nothrow) Region{};
    if (!region) {
        VirtualFree(base, 0, MEM_RELEASE);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        ReportLastError();
        return nullptr;
    }
    region->base = static_cast<uint8_t*>(base);
    for (uint32_t i = 0; i < kRegionPages; ++i)
        region->pages[i].address = region->base + i * kPageBytes;
    setLength(region, 0, k);
    pushRun(region, k + 1, kMaxRunPages - 1 - k);
    region->prev = last;
    (last ? last->next : first) = region;
    last = region;
    if (commitPages(region->base, k + 1)) return region->base;
    unlinkRegion(region);
    VirtualFree(region->base, 0, MEM_RELEASE);
    delete region;
    return nullptr;
}

void PageAllocator::Free(void* p) {
    if (!p) return;
    CriticalSectionLock hold(&lock);
    auto address = reinterpret_cast<uintptr_t>(p);
    auto* base = reinterpret_cast<uint8_t*>(address & ~uintptr_t(kRegionBytes - 1));
    Region* region = first;
    while (region && region->base != base)
        region = region->next;
    if (!region) {
        if (!VirtualFree(p, 0, MEM_RELEASE)) ReportLastError();
        return;
    }
    size_t offset = static_cast<uint8_t*>(p) - base;
    uint32_t i = uint32_t(offset / kPageBytes);
    // Not the start of a run in use: nothing of ours to give back.
    if (offset % kPageBytes || region->pages[i].back) return;
    uint32_t len = region->pages[i].lengthIndex;
    if (!VirtualFree(p, size_t(len + 1) * kPageBytes, MEM_DECOMMIT)) ReportLastError();
    freeRun(region, i);
}

// Merges the used run at page i with its free neighbours and files it, or releases the region.
void PageAllocator::freeRun(Region* region, uint32_t i) {
    uint32_t len = region->pages[i].lengthIndex;
    uint32_t after = i + len + 1;
    if (after < kRegionPages && region->pages[after].back) {
        len += 1 + region->pages[after].lengthIndex;
        unlinkRun(region, &region->pages[after]);
    }
    if (i > 0) {
        uint32_t before = i - 1 - region->pages[i - 1].lengthIndex;
        if (region->pages[before].back) {
            len += 1 + region->pages[before].lengthIndex;
            unlinkRun(region, &region->pages[before]);
            i = before;
        }
    }
    if (len == kRegionPages - 1) {
        unlinkRegion(region);
        if (!VirtualFree(region->base, 0, MEM_RELEASE)) ReportLastError();
        delete region;
        return;
    }
    pushRun(region, i, len);
}

void PageAllocator::unlinkRegion(Region* region) {
    (region->prev ? region->prev->next : first) = region->next;
    (region->next ? region->next->prev : last) = region->prev;
}

uint32_t PageAllocator::RegionCount() {
    CriticalSectionLock hold(&lock);
    uint32_t count = 0;
    for (Region* region = first; region; region = region->next)
        ++count;
    return count;
}

} // namespace Vesk
