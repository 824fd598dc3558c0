/*
 * Checks a two-level segregated-fit heap, from the arithmetic of its size classes up to use by two
 * threads. The heap's own walk serves as the judge of consistency: an empty fault text means that
 * it found nothing wrong, and its block and pool counts show what was split, merged or released.
 * Most cases follow from one rule, that a search starts at a list whose blocks are large enough
 * without looking at their sizes. Fixtures own a heap each, while the thread test shares the
 * static one and holds its lock for the walk.
 */
#include "framework/core/TlsfHeap.h"
#include "framework/core/TlsfStaticAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if KARVELLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using namespace Vesk;
using Tlsf::ClassIndex;
using Tlsf::FiledList;
using Tlsf::SearchList;

// Flat number of a list, with 16 second-level lists to each first level: list(9, 14) is 158.
constexpr uint32_t list(uint32_t fl, uint32_t sl) {
    return fl * 16 + sl;
}

TEST(TlsfHeapTest, PoolConstantsFollowFromTheBlockLayout) {
    EXPECT_EQ(Tlsf::kHeaderBytes, 3 * sizeof(void*));
    EXPECT_EQ(TlsfHeap::kWholeBlockBytes, 16288u);
    EXPECT_EQ(SafeTlsfHeap::kWholeBlockBytes, 4000u);
    EXPECT_EQ(TlsfHeap::kWholePoolList, list(9, 14));
    EXPECT_EQ(SafeTlsfHeap::kWholePoolList, list(7, 14));
    EXPECT_EQ(Tlsf::kSplitMargin, 48u);
}

// In these cases a block is filed one list below its class, except at list 0, while a request
// rounds up. A block of 15872 is filed in (9, 14), where a request for 15872 looks; a request for
// 15888 starts at (9, 15), so a hit needs no size check.
TEST(TlsfHeapTest, SizeClassesAtTheirBoundaries) {
    struct Case {
        size_t size;
        uint32_t classIndex;
    };
    const Case cases[] = {
        {16, list(0, 0)},    {31, list(0, 15)},    {32, list(1, 0)},     {33, list(1, 0)},
        {63, list(1, 15)},   {64, list(2, 0)},     {511, list(4, 15)},   {512, list(5, 0)},
        {1007, list(5, 15)}, {15871, list(9, 14)}, {15872, list(9, 15)}, {16383, list(9, 15)},
        {3967, list(7, 14)}, {3968, list(7, 15)},  {4095, list(7, 15)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassIndex(c.size), c.classIndex) << c.size;

    struct Filing {
        size_t size;
        uint32_t filed;
    };
    const Filing filings[] = {
        {16, list(0, 0)},     {32, list(0, 15)},    {48, list(1, 7)},    {64, list(1, 15)},
        {16288, list(9, 14)}, {15872, list(9, 14)}, {4000, list(7, 14)},
    };
    for (const Filing& f : filings)
        EXPECT_EQ(FiledList(f.size), f.filed) << f.size;

    struct Search {
        size_t request;
        uint32_t list;
    };
    const Search searches[] = {
        {32, list(0, 15)},    {48, list(1, 7)},     {15872, list(9, 14)},
        {15888, list(9, 15)}, {16288, list(9, 15)}, {3984, list(7, 15)},
    };
    for (const Search& s : searches)
        EXPECT_EQ(SearchList(s.request), s.list) << s.request;
}

// Heap instances of their own, so every test starts from one empty pool.
template <class Heap> class TlsfHeapTrace : public ::testing::Test {
protected:
    struct Live {
        size_t size;
        unsigned char fill;
    };

    // Live blocks are kept apart and sorted by address, so comparing a new one with its two
    // neighbours is enough to find an overlap.
    void allocate(size_t n, unsigned char fill) {
        auto* p = static_cast<unsigned char*>(heap.Allocate(n));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        ASSERT_GE(Heap::UsableSize(p), n);
        auto next = live.lower_bound(p);
        if (next != live.end()) {
            ASSERT_LE(p + n, next->first) << "overlaps a live block";
        }
        if (next != live.begin()) {
            auto prev = std::prev(next);
            ASSERT_LE(prev->first + prev->second.size, p) << "overlaps a live block";
        }
        // Fills the requested bytes, not the rounded size; free looks for the same pattern later.
        std::memset(p, fill, n);
        live[p] = {n, fill};
    }

    void free(unsigned char* p) {
        const Live& l = live.at(p);
        // Checked before the block goes back, since the heap may reuse its memory from then on.
        for (size_t i = 0; i < l.size; ++i)
            ASSERT_EQ(p[i], l.fill) << "block changed under us";
        heap.Free(p);
        live.erase(p);
    }

    Heap heap;
    std::map<unsigned char*, Live> live;
};

using Heaps = ::testing::Types<TlsfHeap, SafeTlsfHeap>;
TYPED_TEST_SUITE(TlsfHeapTrace, Heaps);

TYPED_TEST(TlsfHeapTrace, RandomTraceKeepsBlocksApartAndTheHeapConsistent) {
    constexpr size_t whole = TypeParam::kWholeBlockBytes;
    // The seed repeats the random numbers, but which block is freed also depends on the addresses,
    // as the map is sorted by them.
    std::mt19937 rng(1234);
    auto size = [&] {
        switch (rng() % 8) {
        case 0:
            return size_t(rng() % 17);
        case 1:
            // For a whole block of 16288 this gives 16224 to 16303, so some requests still fit a
            // pool and others get pages of their own.
            return whole - 64 + rng() % 80; // around the whole-pool and large boundary
        case 2:
            return size_t(rng() % whole);
        default:
            return size_t(17 + rng() % 300);
        }
    };
    for (int batch = 0; batch < 60; ++batch) {
        for (int op = 0; op < 150; ++op) {
            // With 55 allocations to 45 frees, the live set grows by about 15 blocks a batch.
            if (this->live.empty() || rng() % 100 < 55) {
                this->allocate(size(), static_cast<unsigned char>(rng()));
            } else {
                auto it = this->live.begin();
                std::advance(it, rng() % this->live.size());
                this->free(it->first);
            }
            // A failed ASSERT in a helper returns from the helper alone, so the trace has to be
            // stopped here.
            if (this->HasFatalFailure()) return;
        }
        TlsfHeapStats stats = this->heap.Walk();
        ASSERT_EQ(stats.fault, "") << "after batch " << batch;
        ASSERT_EQ(stats.pools, this->heap.PoolCount());
        // Larger blocks lie outside the pools and are missing from the walk's count.
        auto inPools = [&](const auto& l) { return l.second.size <= whole; };
        ASSERT_EQ(stats.usedBlocks,
                  uint32_t(std::count_if(this->live.begin(), this->live.end(), inPools)))
            << "after batch " << batch;
        // Released while blocks are live, so later batches run on a heap that has lost pools in
        // between.
        if (batch % 10 == 9) this->heap.ReleaseFreePools();
    }
    while (!this->live.empty())
        this->free(this->live.begin()->first);
    TlsfHeapStats stats = this->heap.Walk();
    ASSERT_EQ(stats.fault, "");
    EXPECT_EQ(stats.freeBlocks, stats.pools) << "each pool merges back into one block";
    EXPECT_EQ(stats.freeBytes, stats.pools * whole);
    this->heap.ReleaseFreePools();
    EXPECT_EQ(this->heap.PoolCount(), 1u);
    EXPECT_EQ(this->heap.Walk().fault, "");
}

class TlsfHeapEdges : public ::testing::Test {
protected:
    TlsfHeap heap;
};

// The whole free block of 16288 is filed in list (9, 14), but requests above 15872 start at (9,
// 15). They miss it even when it would fit exactly, and a pool is added.
TEST_F(TlsfHeapEdges, RequestsOfTheTopClassAlwaysAddAPoolAndLargerOnesLeaveThePools) {
    struct Case {
        size_t request;
        uint32_t poolsAdded;
        size_t usable;
    };
    const Case cases[] = {
        {15872, 0, 15872}, // fits the empty pool's block
        {15888, 1, 15888},
        {16288, 1, 16288}, // top class: a new pool, even with free pools listed
        {16289, 0, 16304}, // pages of its own
        {100000, 0, 100000},
    };
    for (const Case& c : cases) {
        // Read anew for each case, because a pool that was added stays after the block is freed.
        uint32_t pools = heap.PoolCount();
        void* p = heap.Allocate(c.request);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(heap.PoolCount() - pools, c.poolsAdded) << c.request;
        EXPECT_EQ(TlsfHeap::UsableSize(p), c.usable) << c.request;
        std::memset(p, 1, c.request);
        heap.Free(p);
        EXPECT_EQ(heap.Walk().fault, "") << c.request;
    }
}

TEST_F(TlsfHeapEdges, SmallRequestsGetSixteenBytesAndOthersRoundToSixteen) {
    const std::pair<size_t, size_t> cases[] = {{0, 16},  {1, 16},  {16, 16},
                                               {17, 32}, {32, 32}, {33, 48}};
    for (auto [request, usable] : cases) {
        void* p = heap.Allocate(request);
        EXPECT_EQ(TlsfHeap::UsableSize(p), usable) << request;
        heap.Free(p);
    }
}

// The guard keeps the third block from merging with the rest of the pool, so the free blocks are
// first a, c and that rest, then the merged block and the rest.
TEST_F(TlsfHeapEdges, FreeingABlockBetweenTwoFreeOnesMergesAllThree) {
    void* a = heap.Allocate(64);
    void* b = heap.Allocate(64);
    void* c = heap.Allocate(64);
    void* guard = heap.Allocate(64);
    heap.Free(a);
    heap.Free(c);
    EXPECT_EQ(heap.Walk().freeBlocks, 3u);
    heap.Free(b);
    TlsfHeapStats stats = heap.Walk();
    ASSERT_EQ(stats.fault, "");
    EXPECT_EQ(stats.freeBlocks, 2u);
    // The merged block: three payloads and the two headers and footers between them.
    void* merged = heap.Allocate(3 * 64 + 2 * Tlsf::kBlockOverhead);
    EXPECT_EQ(merged, a);
    heap.Free(merged);
    heap.Free(guard);
    EXPECT_EQ(heap.Walk().freeBlocks, 1u);
}

// Each size is the lower edge of a class, so the freed block is filed in the very list that the
// same request searches first: 48 is filed in (1, 7) and looked for there. A size inside a class
// could miss its own block.
TEST_F(TlsfHeapEdges, AFreedBlockServesTheNextRequestOfItsSize) {
    for (size_t size : {32, 48, 112, 496}) {
        void* a = heap.Allocate(size);
        void* guard = heap.Allocate(16);
        heap.Free(a);
        EXPECT_EQ(heap.Allocate(size), a) << size;
        heap.Free(a);
        heap.Free(guard);
    }
}

TEST_F(TlsfHeapEdges, ARemainderTooSmallForABlockStaysWithIt) {
    struct Case {
        size_t request;
        size_t usable;
        uint32_t freeBlocks;
    };
    // A free block of 96 bytes between the prologue and a used guard block.
    const Case cases[] = {
        {64, 96, 1}, // 32 left over: not split
        {80, 96, 1},
        {48, 48, 2}, // 48 left over: a 16-byte block of its own
    };
    for (const Case& c : cases) {
        void* a = heap.Allocate(96);
        void* guard = heap.Allocate(16);
        heap.Free(a);
        void* p = heap.Allocate(c.request);
        EXPECT_EQ(p, a) << c.request;
        EXPECT_EQ(TlsfHeap::UsableSize(p), c.usable) << c.request;
        EXPECT_EQ(heap.Walk().freeBlocks, c.freeBlocks) << c.request;
        heap.Free(p);
        heap.Free(guard);
    }
}

TEST_F(TlsfHeapEdges, ReleaseGivesBackWholePoolsAndKeepsOne) {
    std::vector<void*> big;
    // Requests of 16000 pass over the first pool's block, so five of them add five pools to the
    // one already there.
    for (int i = 0; i < 5; ++i)
        big.push_back(heap.Allocate(16000));
    EXPECT_EQ(heap.PoolCount(), 6u);
    // Each big block leaves 288 bytes, or a free block of 256 after overhead. The small request
    // takes one of those rather than break up the untouched first pool.
    void* small = heap.Allocate(24);
    std::memset(small, 7, 24);
    heap.ReleaseFreePools(); // only the first pool is whole so far
    EXPECT_EQ(heap.PoolCount(), 5u);
    for (void* p : big)
        heap.Free(p);
    // Four of the pools are whole now; the fifth stays because of the small block.
    heap.ReleaseFreePools();
    EXPECT_EQ(heap.PoolCount(), 1u);
    EXPECT_EQ(static_cast<unsigned char*>(small)[23], 7);
    heap.Free(small);
    // The last pool is whole as well, yet it is kept.
    heap.ReleaseFreePools();
    EXPECT_EQ(heap.PoolCount(), 1u);
    EXPECT_EQ(heap.Walk().fault, "");
}

TEST(TlsfHeapThreads, TheLockedHeapServesTwoThreads) {
    auto work = [](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<std::pair<unsigned char*, size_t>> mine;
        for (int i = 0; i < 20000; ++i) {
            if (mine.empty() || rng() % 2) {
                // One request in eight is for 3000 to 4999 bytes, on both sides of this heap's
                // whole block of 4000.
                size_t n = rng() % 8 == 0 ? 3000 + rng() % 2000 : rng() % 200;
                auto* p = static_cast<unsigned char*>(SafeTlsfStaticAllocator::Allocate(n));
                std::memset(p, int(seed), n);
                mine.emplace_back(p, n);
            } else {
                size_t k = rng() % mine.size();
                // A copy, because the entry is overwritten below by the last one to close the gap.
                auto [p, n] = mine[k];
                for (size_t j = 0; j < n; ++j)
                    if (p[j] != static_cast<unsigned char>(seed)) return false;
                SafeTlsfStaticAllocator::Free(p);
                mine[k] = mine.back();
                mine.pop_back();
            }
        }
        for (auto [p, n] : mine)
            SafeTlsfStaticAllocator::Free(p);
        return true;
    };
    // Plain flags will do: each is written by one thread and read after the joins.
    bool ok1 = false, ok2 = false;
    std::thread t1([&] { ok1 = work(11); });
    std::thread t2([&] { ok2 = work(22); });
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    SafeTlsfHeap& heap = SafeTlsfStaticAllocator::GetHeap();
    // Held for the whole walk, as the heap is shared by the process and must not change midway.
    EnterCriticalSection(heap.Lock());
    EXPECT_EQ(heap.Walk().fault, "");
    LeaveCriticalSection(heap.Lock());
}

#if KARVELLE_ASAN
TEST_F(TlsfHeapEdges, SanitizerSeesOverflowsAndFreedBlocks) {
    auto* p = static_cast<unsigned char*>(heap.Allocate(40));
    EXPECT_FALSE(__asan_region_is_poisoned(p, 40));
    // The block is rounded up to 48 bytes, but the 8 bytes beyond the request are poisoned too.
    EXPECT_TRUE(__asan_address_is_poisoned(p + 40));
    EXPECT_TRUE(__asan_address_is_poisoned(p - 1)); // the header
    auto* large = static_cast<unsigned char*>(heap.Allocate(20000));
    EXPECT_FALSE(__asan_region_is_poisoned(large, 20000));
    EXPECT_TRUE(__asan_address_is_poisoned(large + 20000));
    heap.Free(large);
    heap.Free(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    // The statement runs in a child process, so the parent's heap keeps neither the stray write
    // nor the lost block.
    EXPECT_DEATH(
        {
            auto* q = static_cast<volatile unsigned char*>(heap.Allocate(24));
            q[24] = 1;
        },
        "use-after-poison");
    void* twice = heap.Allocate(100);
    heap.Free(twice);
    EXPECT_DEATH(heap.Free(twice), "freed twice");
}

// The leak check at exit fails the whole program if it cannot see pointers kept on the heap.
TEST(TlsfHeapSanitizer, PointersKeptOnTheHeapAreSeenByTheLeakCheck) {
    auto** slot = static_cast<std::string**>(TlsfStaticAllocator::Allocate(sizeof(void*)));
    *slot = new std::string(100, 'x'); // reachable only through the heap, to the end
    EXPECT_EQ((*slot)->size(), 100u);
}
#endif

} // namespace
