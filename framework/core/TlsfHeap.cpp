// Built without AddressSanitizer instrumentation in sanitizer builds: the heap reads and writes its
// headers inside memory it keeps poisoned, so that user code touching them is reported.
#include "TlsfHeap.h"

#include <cstdio>
#include <cstdlib>

#include "ErrorCallback.h"
#include "PageAllocator.h"

#if KARVELLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Vesk {

using namespace Tlsf;

namespace {

#if KARVELLE_ASAN
void poison(const void* p, size_t n) {
    __asan_poison_memory_region(p, n);
}
void unpoison(const void* p, size_t n) {
    __asan_unpoison_memory_region(p, n);
}
#else
void poison(const void*, size_t) {}
void unpoison(const void*, size_t) {}
#endif

uint8_t* bytes(const void* p) {
    return static_cast<uint8_t*>(const_cast<void*>(p));
}
TlsfBlock* blockAt(const void* p) {
    return reinterpret_cast<TlsfBlock*>(bytes(p));
}
size_t& footerOf(const TlsfBlock* b) {
    return *reinterpret_cast<size_t*>(bytes(b) + kHeaderBytes + b->size);
}
void* payloadOf(TlsfBlock* b) {
    return bytes(b) + kHeaderBytes;
}
TlsfBlock* headerOf(const void* p) {
    return blockAt(bytes(p) - kHeaderBytes);
}
TlsfBlock* following(const TlsfBlock* b) {
    return blockAt(bytes(b) + kBlockOverhead + b->size);
}
// The word just before a header is the footer of the block in front and holds that block's whole
// length. With 8-byte pointers a 48-byte payload stores 80, and stepping back 80 bytes reaches its
// header.
TlsfBlock* preceding(const TlsfBlock* b) {
    return blockAt(bytes(b) - reinterpret_cast<const size_t*>(b)[-1]);
}
void setSize(TlsfBlock* b, size_t size) {
    b->size = size;
    footerOf(b) = size + kBlockOverhead;
}
size_t roundUp(size_t n, size_t unit) {
    return (n + unit - 1) & ~(unit - 1);
}

#if KARVELLE_ASAN
[[noreturn]] void freedTwice(const void* p) {
    std::fprintf(stderr, "TLSF heap: block %p freed twice\n", p);
    __sanitizer_print_stack_trace();
    std::abort();
}
#endif

[[noreturn]] void poolFailed() {
    ErrorCallback(L"ヒープ用のメモリを確保できませんでした。");
    std::abort();
}

} // namespace

// Links each head to its tail with size 0, which unlink reads as the mark of a list end, and files
// one whole pool so the first request finds a block.
template <uint32_t FL, size_t PB> TlsfHeapBase<FL, PB>::TlsfHeapBase() {
    for (uint32_t i = 0; i < kLists; ++i) {
        heads[i] = {0, &tails[i], nullptr};
        tails[i] = {0, nullptr, &heads[i]};
    }
    insert(addPool());
}

template <uint32_t FL, size_t PB> TlsfHeapBase<FL, PB>::~TlsfHeapBase() {
    // Pools go without unlinking their blocks, as the lists die with the heap. Large blocks are
    // not in this chain and are not given back here.
    while (newestPool)
        releasePool(newestPool);
}

template <uint32_t FL, size_t PB> void* TlsfHeapBase<FL, PB>::Allocate(size_t n) {
    if (n > kWholeBlockBytes) return allocateLarge(n);
    TlsfBlock* b = n <= kMinBlockBytes ? takeSmall() : takeBlock(roundUp(n, kAlignment));
    // Only the n bytes asked for are opened: a request for 40 takes at least 48 and leaves the
    // rest poisoned in sanitizer builds.
    unpoison(payloadOf(b), n);
    return payloadOf(b);
}

template <uint32_t FL, size_t PB> void* TlsfHeapBase<FL, PB>::AllocateSmall() {
    TlsfBlock* b = takeSmall();
    unpoison(payloadOf(b), kMinBlockBytes);
    return payloadOf(b);
}

template <uint32_t FL, size_t PB> void* TlsfHeapBase<FL, PB>::AllocateBlock(size_t s) {
    if (s <= kMinBlockBytes) return AllocateSmall();
    // Unlike Allocate, this has no large path and gives null. The check must precede takeBlock,
    // where a big enough s would index past the bitmaps.
    if (s > kWholeBlockBytes) return nullptr;
    s = roundUp(s, kAlignment);
    TlsfBlock* b = takeBlock(s);
    unpoison(payloadOf(b), s);
    return payloadOf(b);
}

// First fit through the bitmaps: the search list itself, a larger second level of the same first
// level, or the lowest non-empty list of a larger first level; a new pool when all are empty.
template <uint32_t FL, size_t PB> TlsfBlock* TlsfHeapBase<FL, PB>::takeBlock(size_t s) {
    // For s = 48 this is ClassIndex(47) = 23, so fl is 1 and sl is 7. A free 48-byte block has
    // class 24 and is filed one lower, in 23, so an exact fit is found.
    uint32_t list = SearchList(s);
    uint32_t fl = list / kSecondLevels, sl = list % kSecondLevels;
    uint32_t bits = secondLevelBitmaps[fl] & (~0u << sl);
    if (!bits) {
        uint32_t levels = firstLevelBitmap & (~0u << (fl + 1));
        if (!levels) return split(addPool(), s);
        fl = uint32_t(__builtin_ctz(levels));
        bits = secondLevelBitmaps[fl];
    }
    // The front block is taken without looking at its size, since every block filed in this list
    // is large enough. The bitmaps must be exact: __builtin_ctz has no defined result for 0.
    TlsfBlock* b = heads[fl * kSecondLevels + uint32_t(__builtin_ctz(bits))].next;
    unlink(b);
    return split(b, s);
}

template <uint32_t FL, size_t PB> TlsfBlock* TlsfHeapBase<FL, PB>::takeSmall() {
    // A zero first-level bitmap means no free block at all. Otherwise the lowest non-empty list
    // will do, since every free block holds at least 16 bytes.
    if (!firstLevelBitmap) return split(addPool(), kMinBlockBytes);
    uint32_t fl = uint32_t(__builtin_ctz(firstLevelBitmap));
    uint32_t sl = uint32_t(__builtin_ctz(secondLevelBitmaps[fl]));
    TlsfBlock* b = heads[fl * kSecondLevels + sl].next;
    unlink(b);
    return split(b, kMinBlockBytes);
}

// Keeps s bytes of an unlinked block and files the rest when it can stand alone; marks it used.
template <uint32_t FL, size_t PB> TlsfBlock* TlsfHeapBase<FL, PB>::split(TlsfBlock* b, size_t s) {
    // With 8-byte pointers the margin is 48: 32 of overhead and 16 of payload. Cutting 48 from 128
    // leaves a block of 128 - 48 - 32 = 48, while a block of 80 is handed out whole and keeps its
    // size of 80.
    if (b->size >= s + kSplitMargin) {
        size_t rest = b->size - s - kBlockOverhead;
        setSize(b, s);
        TlsfBlock* r = following(b);
        setSize(r, rest);
        // No merge is needed: b was free, so what follows it is a used block or the sentinel.
        insert(r);
    }
    b->prev = nullptr;
    b->next = nullptr;
    return b;
}

template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::Free(void* p) {
    if (!p) return;
    TlsfBlock* b = headerOf(p);
    // The size word picks the path: allocateLarge is reached only with n above kWholeBlockBytes,
    // and rounding up keeps it above, so no pool block looks large.
    if (b->size <= kWholeBlockBytes) {
#if KARVELLE_ASAN
        if (b->prev) freedTwice(p);
#endif
        FreeBlock(b);
        return;
    }
    uint8_t* base = bytes(b) - kPoolPadding;
    unpoison(base, roundUp(kLargeOverhead + b->size, PageAllocator::kPageBytes));
    PageAllocator::GetInstance().Free(base);
}

template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::FreeBlock(TlsfBlock* b) {
    poison(payloadOf(b), b->size);
    TlsfBlock* after = following(b);
    // A set prev means the neighbour is free. Prologue and sentinel keep a null prev, so merging
    // stops at the pool's ends. With 32 bytes of overhead, freeing 48 between free blocks of 16
    // and 32 gives 48 + 32 + 32 = 112, then 16 + 32 + 112 = 160.
    if (after->prev) {
        unlink(after);
        setSize(b, b->size + kBlockOverhead + after->size);
    }
    TlsfBlock* before = preceding(b);
    if (before->prev) {
        unlink(before);
        setSize(before, before->size + kBlockOverhead + b->size);
        b = before;
    }
    insert(b);
}

template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::ReleaseFreePools() {
    TlsfBlock* tail = &tails[kWholePoolList];
    // Whole pools sit at the back, so the first other block ends the loop. An empty list ends it
    // too, since tail->prev is then the head with size 0.
    while (poolCount > 1 && tail->prev->size == kWholeBlockBytes) {
        TlsfBlock* b = tail->prev;
        // Must come before releasePool, as the block's links lie in the memory given back. The
        // prologue has no payload, so it starts exactly kBlockOverhead before the block.
        unlink(b);
        releasePool(blockAt(bytes(b) - kBlockOverhead));
    }
}

template <uint32_t FL, size_t PB> size_t TlsfHeapBase<FL, PB>::UsableSize(const void* p) {
    return headerOf(p)->size;
}

// Filing: 16-byte blocks at the front of the first list, whole pools at the back of their list
// (behind partly used space, so that it is reused first), every other block at the front of the
// list one class below its own.
template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::insert(TlsfBlock* b) {
    uint32_t list = FiledList(b->size);
    if (b->size == kWholeBlockBytes) {
        TlsfBlock* t = &tails[list];
        b->prev = t->prev;
        b->next = t;
        t->prev->next = b;
        t->prev = b;
    } else {
        TlsfBlock* h = &heads[list];
        b->prev = h;
        b->next = h->next;
        h->next->prev = b;
        h->next = b;
    }
    uint32_t fl = list / kSecondLevels;
    secondLevelBitmaps[fl] |= 1u << (list % kSecondLevels);
    firstLevelBitmap |= 1u << fl;
}

// A list is empty again when its head and tail meet; their places give its bits.
template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::unlink(TlsfBlock* b) {
    TlsfBlock* prev = b->prev;
    TlsfBlock* next = b->next;
    prev->next = next;
    next->prev = prev;
    // Free blocks never have size 0, so two such neighbours are the list's ends and b was its last
    // block. prev is then the head, and its index names the list: heads[23] clears bit 7 of
    // secondLevelBitmaps[1].
    if (prev->size == 0 && next->size == 0) {
        uint32_t list = uint32_t(prev - heads);
        uint32_t fl = list / kSecondLevels;
        secondLevelBitmaps[fl] &= ~(1u << (list % kSecondLevels));
        if (!secondLevelBitmaps[fl]) firstLevelBitmap &= ~(1u << fl);
    }
}

// Lays out a fresh pool and returns its free block, not yet filed.
template <uint32_t FL, size_t PB> TlsfBlock* TlsfHeapBase<FL, PB>::addPool() {
    uint8_t* pool = static_cast<uint8_t*>(PageAllocator::GetInstance().Allocate(PB));
    if (!pool) poolFailed();
    poison(pool, PB);
    // In a 16384-byte pool with 8-byte pointers, the prologue lies at 8, the free block's header
    // at 40, its 16288 payload bytes from 64 and the sentinel at 16360.
    TlsfBlock* prologue = blockAt(pool + kPoolPadding);
    *prologue = {0, newestPool, nullptr};
    footerOf(prologue) = kBlockOverhead;
    TlsfBlock* b = following(prologue);
    *b = {0, nullptr, nullptr};
    setSize(b, kWholeBlockBytes);
    TlsfBlock* sentinel = following(b);
    *sentinel = {0, nullptr, nullptr};
    if (newestPool) blockAt(bytes(newestPool) - kPoolPadding + PB - kHeaderBytes)->next = prologue;
    newestPool = prologue;
    ++poolCount;
    return b;
}

template <uint32_t FL, size_t PB> void TlsfHeapBase<FL, PB>::releasePool(TlsfBlock* prologue) {
    uint8_t* pool = bytes(prologue) - kPoolPadding;
    TlsfBlock* older = prologue->next;
    // Null when this is the newest pool; newestPool itself then moves on to the older one.
    TlsfBlock* newer = blockAt(pool + PB - kHeaderBytes)->next;
    (newer ? newer->next : newestPool) = older;
    if (older) blockAt(bytes(older) - kPoolPadding + PB - kHeaderBytes)->next = newer;
    --poolCount;
    unpoison(pool, PB);
    PageAllocator::GetInstance().Free(pool);
}

// Laid out like a pool block so Free can tell it by its size word.
template <uint32_t FL, size_t PB> void* TlsfHeapBase<FL, PB>::allocateLarge(size_t n) {
    if (n > SIZE_MAX / 4) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        ReportLastError();
        return nullptr;
    }
    size_t s = roundUp(n, kAlignment);
    uint8_t* base = static_cast<uint8_t*>(PageAllocator::AllocateLarge(s + kLargeOverhead));
    if (!base) return nullptr;
    TlsfBlock* b = blockAt(base + kPoolPadding);
    *b = {0, nullptr, nullptr};
    setSize(b, s);
    poison(base, kPoolPadding + kHeaderBytes);
    poison(bytes(payloadOf(b)) + n, roundUp(kLargeOverhead + s, PageAllocator::kPageBytes) -
                                        (kPoolPadding + kHeaderBytes + n));
    return payloadOf(b);
}

template <uint32_t FL, size_t PB> TlsfHeapStats TlsfHeapBase<FL, PB>::Walk() const {
    TlsfHeapStats stats;
    const TlsfBlock* newer = nullptr;
    // Stops at the first fault, as later steps would follow links or sizes already known to be
    // wrong. Pools come before lists because walkLists compares its total with the freeBlocks
    // counted here.
    for (const TlsfBlock* p = newestPool; p && stats.fault.empty(); p = p->next) {
        const TlsfBlock* sentinel = blockAt(bytes(p) - kPoolPadding + PB - kHeaderBytes);
        if (sentinel->next != newer)
            stats.fault = "pool chain broken";
        else
            stats.fault = walkPool(p, stats);
        newer = p;
        ++stats.pools;
    }
    if (stats.fault.empty() && stats.pools != poolCount) stats.fault = "pool count wrong";
    if (stats.fault.empty()) stats.fault = walkLists(stats);
    return stats;
}

// Blocks must tile the pool exactly, footers match, no two free blocks touch.
template <uint32_t FL, size_t PB>
std::string TlsfHeapBase<FL, PB>::walkPool(const TlsfBlock* prologue, TlsfHeapStats& stats) const {
    const uint8_t* end = bytes(prologue) - kPoolPadding + PB - kHeaderBytes;
    if (prologue->size != 0 || prologue->prev || footerOf(prologue) != kBlockOverhead)
        return "bad prologue";
    bool lastFree = false;
    const TlsfBlock* b = following(prologue);
    while (bytes(b) < end) {
        // The size checks come before footerOf and following, which use the size to find
        // addresses.
        if (b->size < kMinBlockBytes || b->size % kAlignment || b->size > kWholeBlockBytes)
            return "bad block size " + std::to_string(b->size);
        if (bytes(b) + kBlockOverhead + b->size > end) return "block runs past its pool";
        if (footerOf(b) != b->size + kBlockOverhead) return "footer does not match";
        bool isFree = b->prev != nullptr;
        if (isFree && lastFree) return "two free blocks side by side";
        if (isFree) {
            ++stats.freeBlocks;
            stats.freeBytes += b->size;
        } else {
            ++stats.usedBlocks;
        }
        lastFree = isFree;
        b = following(b);
    }
    if (bytes(b) != end || b->size != 0 || b->prev) return "bad sentinel";
    return "";
}

// Every listed block sits in the list its size files it in, links both ways, whole pools only at
// the back, and the bitmaps say exactly which lists are non-empty.
template <uint32_t FL, size_t PB>
std::string TlsfHeapBase<FL, PB>::walkLists(const TlsfHeapStats& stats) const {
    uint32_t listed = 0;
    for (uint32_t i = 0; i < kLists; ++i) {
        bool wholeSeen = false;
        for (const TlsfBlock* b = heads[i].next; b != &tails[i]; b = b->next) {
            if (!b || b->size == 0) return "list " + std::to_string(i) + " broken";
            if (b->next->prev != b) return "back link broken in list " + std::to_string(i);
            if (FiledList(b->size) != i) return "block filed in the wrong list";
            bool whole = b->size == kWholeBlockBytes;
            if (wholeSeen && !whole) return "whole pool before partly used space";
            wholeSeen = whole;
            ++listed;
        }
        bool bit = secondLevelBitmaps[i / kSecondLevels] >> (i % kSecondLevels) & 1;
        if (bit != (heads[i].next != &tails[i]))
            return "bitmap wrong for list " + std::to_string(i);
    }
    for (uint32_t fl = 0; fl < FL; ++fl) {
        if (bool(firstLevelBitmap >> fl & 1) != (secondLevelBitmaps[fl] != 0))
            return "first-level bitmap wrong";
    }
    if (listed != stats.freeBlocks) return "free blocks and listed blocks differ";
    return "";
}

// The member definitions are visible only here, so each parameter pair in use needs its own
// instantiation. These two serve TlsfHeap and SafeTlsfHeap; a heap with other parameters would not
// link without one.
template class TlsfHeapBase<10, 16384>;
template class TlsfHeapBase<8, 4096>;

} // namespace Vesk
