// Two-level segregated-fit heaps over fixed pools from the page allocator: allocation and release
// in constant time, wholly free pools given back on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <windows.h>

#include "Noncopyable.h"

namespace Vesk {

// Header of every block; the payload follows it and a footer word (size + kBlockOverhead) follows
// the payload, so the block after it can find this header.
struct TlsfBlock {
    size_t size; // payload bytes; 0 marks a prologue, a sentinel or a list end
    TlsfBlock* next;
    TlsfBlock* prev; // null while the block is in use
};

namespace Tlsf {

constexpr size_t kAlignment = 16;
constexpr size_t kHeaderBytes = sizeof(TlsfBlock);
constexpr size_t kFooterBytes = sizeof(size_t);
constexpr size_t kBlockOverhead = kHeaderBytes + kFooterBytes;
constexpr size_t kMinBlockBytes = 16;
// A rest is split off only when it can stand as a minimal block of its own.
constexpr size_t kSplitMargin = kMinBlockBytes + kBlockOverhead;
// Leading pad of a pool so that its first header ends on the alignment.
constexpr size_t kPoolPadding = (kAlignment - kHeaderBytes % kAlignment) % kAlignment;
// Pad, prologue (header and footer), the free block's header and footer, sentinel header.
constexpr size_t kPoolOverhead = kPoolPadding + 2 * kBlockOverhead + kHeaderBytes;
// A block served by the page allocator: pad and header, payload, footer.
constexpr size_t kLargeOverhead = kPoolPadding + kBlockOverhead;
constexpr uint32_t kSecondLevels = 16;
constexpr uint32_t kFirstLevelShift = 4;

static_assert(kBlockOverhead % kAlignment == 0 && (kPoolPadding + kHeaderBytes) % kAlignment == 0);

// Class of a size x >= 16 as a list index: first level floor(log2 x) - 4 times 16, plus the four
// bits below the highest set bit.
constexpr uint32_t ClassIndex(size_t x) {
    uint32_t fl = uint32_t(63 - __builtin_clzll(x)) - kFirstLevelShift;
    uint32_t sl = uint32_t(x >> fl) & (kSecondLevels - 1);
    return fl * kSecondLevels + sl;
}

// A free block is filed one class lower (16-byte blocks in the first list), so every block of a
// list is larger than any size whose class is that list.
constexpr uint32_t FiledList(size_t size) {
    return size == kMinBlockBytes ? 0 : ClassIndex(size) - 1;
}

// The list a request of s bytes (a multiple of 16 above 16) takes from first.
constexpr uint32_t SearchList(size_t s) {
    return ClassIndex(s - 1);
}

} // namespace Tlsf

// What a consistency walk saw; fault is empty when every invariant holds.
struct TlsfHeapStats {
    uint32_t pools = 0;
    uint32_t freeBlocks = 0;
    size_t freeBytes = 0;
    // Blocks handed out from the pools and not freed; a block's size follows the fit it was cut
    // from, so this count, not a sum of sizes, tells whether what was made was freed.
    uint32_t usedBlocks = 0;
    std::string fault;
};

template <uint32_t FirstLevels, size_t PoolBytes> class TlsfHeapBase : public Noncopyable {
public:
    static constexpr uint32_t kFirstLevels = FirstLevels;
    static constexpr uint32_t kLists = FirstLevels * Tlsf::kSecondLevels;
    static constexpr size_t kPoolBytes = PoolBytes;
    // The single free block of an empty pool: the largest block a pool serves.
    static constexpr size_t kWholeBlockBytes = PoolBytes - Tlsf::kPoolOverhead;
    // Whole free pools gather at the back of this list.
    static constexpr uint32_t kWholePoolList = Tlsf::FiledList(kWholeBlockBytes);
    static_assert(Tlsf::ClassIndex(kWholeBlockBytes) / Tlsf::kSecondLevels == FirstLevels - 1);
    static_assert(kWholeBlockBytes % Tlsf::kAlignment == 0);

    // n <= 16: a small block; up to kWholeBlockBytes: a pool block; larger: pages of their own.
    // Null only when the page allocator failed for a large block.
    void* Allocate(size_t n);
    // Null is ignored.
    void Free(void* p);
    void* AllocateSmall();
    // s up to kWholeBlockBytes, rounded up to a multiple of 16.
    void* AllocateBlock(size_t s);
    void FreeBlock(TlsfBlock* block);
    // Gives back whole free pools from the back of kWholePoolList, keeping at least one pool.
    void ReleaseFreePools();

    uint32_t PoolCount() const { return poolCount; }
    // Payload bytes of the block behind p (at least what was asked).
    static size_t UsableSize(const void* p);
    // Walks every pool and list and checks the layout, the merging and the bitmaps.
    TlsfHeapStats Walk() const;

protected:
    TlsfHeapBase();
    ~TlsfHeapBase();

private:
    TlsfBlock* takeBlock(size_t s);
    TlsfBlock* takeSmall();
    TlsfBlock* split(TlsfBlock* block, size_t s);
    TlsfBlock* addPool();
    void releasePool(TlsfBlock* prologue);
    void insert(TlsfBlock* block);
    void unlink(TlsfBlock* block);
    void* allocateLarge(size_t n);
    std::string walkPool(const TlsfBlock* prologue, TlsfHeapStats& stats) const;
    std::string walkLists(const TlsfHeapStats& stats) const;

    TlsfBlock heads[kLists]; // list starts; an empty list is its head linked to its tail
    TlsfBlock tails[kLists];
    uint32_t firstLevelBitmap = 0;
    uint32_t secondLevelBitmaps[FirstLevels] = {};
    uint32_t poolCount = 0;
    // Pools are chained through their prologue's next (newer to older) and their sentinel's next
    // (older to newer); neither word is otherwise used.
    TlsfBlock* newestPool = nullptr;
};

// The main heap: used on the main thread only, without a lock.
class TlsfHeap : public TlsfHeapBase<10, 16384> {
public:
    TlsfHeap() = default;
    ~TlsfHeap() = default;
};

// The locked twin: every call runs inside Lock(), taken by the caller.
class SafeTlsfHeap : public TlsfHeapBase<8, 4096> {
public:
    SafeTlsfHeap() { InitializeCriticalSection(&lock); }
    ~SafeTlsfHeap() { DeleteCriticalSection(&lock); }
    CRITICAL_SECTION* Lock() { return &lock; }

private:
    CRITICAL_SECTION lock;
};

} // namespace Vesk
