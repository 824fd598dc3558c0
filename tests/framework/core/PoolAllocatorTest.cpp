/*
 * Checks the fixed-size slot pools and what is built on them: static fronts, the size-class table,
 * CollectMemory, the container adapter and the object base class. A pool's chunks are spare,
 * partial or full, and move between these states as slots are taken and freed. Many tests put the
 * pools on Counting, whose live count shows when a chunk or single block is taken or returned.
 * Static pools and heaps outlast a test, so their tests compare with a count read beforehand or
 * first release what is spare.
 */
#include "framework/core/AllocatorForSTL.h"
#include "framework/core/CollectMemory.h"
#include "framework/core/NoncopyableAllocatorObjBase.h"
#include "framework/core/NormalStaticAllocator.h"
#include "framework/core/PoolStaticAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if KARVELLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using namespace Vesk;

// Hands out blocks from the plain heap and counts them.
struct Counting {
    // Blocks handed out and not yet returned, shared by all users of Counting. It has no lock, so
    // it is for tests on one thread, which set it to 0 first.
    static inline int live = 0;
    static inline size_t lastSize = 0;
    static void* Allocate(size_t size) {
        ++live;
        lastSize = size;
        return ::operator new(size);
    }
    static void Free(void* p) {
        --live;
        ::operator delete(p);
    }
};

// Fails every request, to reach the paths taken when memory runs out.
struct Refusing {
    static void* Allocate(size_t) { return nullptr; }
    static void Free(void*) {}
};

// A pool of its own, not registered, starting with one spare chunk.
class PoolTest : public ::testing::Test {
protected:
    using Pool = PoolObjAllocator<24, 64, Counting>;
    // Runs before the test body builds its pool, so that the pool's first chunk is counted.
    void SetUp() override { Counting::live = 0; }

    // Keeps the order in which slots were handed out, so with 64 slots a chunk, the first 64
    // entries belong to the first chunk.
    std::vector<void*> take(Pool& pool, int n) {
        std::vector<void*> slots;
        for (int i = 0; i < n; ++i)
            slots.push_back(pool.Allocate());
        return slots;
    }
    static void giveBack(Pool& pool, const std::vector<void*>& slots) {
        for (void* p : slots)
            pool.FreeFront(p);
    }
};

TEST_F(PoolTest, SlotsAreAlignedDistinctAndHoldTheirSize) {
    Pool pool;
    // The object size of 24 is rounded up to 32, and a request of up to 32 bytes still fits a
    // slot.
    EXPECT_EQ(Pool::kSlotBytes, 32u);
    std::vector<void*> slots = take(pool, 200);
    std::set<void*> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % 16, 0u);
        // All slots are filled before any is checked, so an overlap can show as a wrong last byte.
        // The 200 indices fit in a byte, so no two slots share a value.
        std::memset(slots[i], int(i), 24);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char*>(slots[i])[23], static_cast<unsigned char>(i));
    giveBack(pool, slots);
}

// With N slots a chunk, slot N + 1 takes a second chunk; both stay as spares once free.
template <uint32_t N> void expectSecondChunkAfter() {
    SCOPED_TRACE(N);
    using Pool = PoolObjAllocator<24, N, Counting>;
    Counting::live = 0;
    Pool pool;
    // The constructor already takes one chunk, so the first N slots need no further block.
    EXPECT_EQ(Counting::live, 1);
    EXPECT_EQ(pool.SpareCount(), 1u);
    std::vector<void*> slots;
    for (uint32_t i = 0; i < N; ++i)
        slots.push_back(pool.Allocate());
    EXPECT_EQ(Counting::live, 1);
    EXPECT_EQ(Counting::lastSize, Pool::kChunkBytes);
    // A chunk counts as full as soon as its last slot is taken, not when the next request fails to
    // fit.
    EXPECT_EQ(pool.FullCount(), 1u);
    slots.push_back(pool.Allocate());
    EXPECT_EQ(Counting::live, 2);
    EXPECT_EQ(pool.PartialCount(), 1u);
    for (void* p : slots)
        pool.FreeFront(p);
    // Freeing moves the first chunk from full through partial to spare and the second from partial
    // to spare. Neither goes back to Counting until ReleaseSpare.
    EXPECT_EQ(pool.SpareCount(), 2u);
    EXPECT_EQ(pool.PartialCount() + pool.FullCount(), 0u);
    EXPECT_EQ(Counting::live, 2);
    pool.ReleaseSpare();
    EXPECT_EQ(pool.SpareCount(), 0u);
    EXPECT_EQ(Counting::live, 0);
}

TEST_F(PoolTest, TheSlotAfterAFullChunkMakesASecondAndEmptyChunksStayAsSpares) {
    expectSecondChunkAfter<64>();
    expectSecondChunkAfter<32>();
}

TEST_F(PoolTest, AThirdEmptyChunkGoesBackAtOnce) {
    Pool pool;
    std::vector<void*> slots = take(pool, 3 * 64);
    EXPECT_EQ(Counting::live, 3);
    giveBack(pool, slots);
    // Two spares are the most the pool keeps. The third chunk to become empty is returned at once,
    // so live falls from 3 to 2.
    EXPECT_EQ(pool.SpareCount(), 2u);
    EXPECT_EQ(Counting::live, 2);
}

TEST_F(PoolTest, ASlotFreedFromAFullChunkIsTheNextOneHandedOut) {
    Pool pool;
    // Fills the first chunk and takes one slot of a second, so there is one full and one partial
    // chunk.
    std::vector<void*> slots = take(pool, 65);
    void* fromFullChunk = slots[10];
    pool.FreeFront(fromFullChunk);
    // The freed slot turns the full chunk into a partial one, beside the second chunk. The next
    // request prefers that chunk and fills it again.
    EXPECT_EQ(pool.PartialCount(), 2u);
    EXPECT_EQ(pool.FullCount(), 0u);
    EXPECT_EQ(pool.Allocate(), fromFullChunk);
    EXPECT_EQ(pool.FullCount(), 1u);
    // The slot freed above was handed out again at the same address, so the list still names each
    // slot in use exactly once.
    giveBack(pool, slots);
}

TEST_F(PoolTest, RequestsLargerThanASlotGetABlockOfTheirOwn) {
    Pool pool;
    void* slot = pool.AllocateFront(Pool::kSlotBytes);
    EXPECT_EQ(Counting::live, 1);
    void* own = pool.AllocateFront(Pool::kSlotBytes + 1);
    EXPECT_EQ(Counting::live, 2);
    // A block of its own carries a PoolSlot on top of the requested bytes. FreeFront is given no
    // size, so it has to tell such a block from a slot by the pointer alone.
    EXPECT_EQ(Counting::lastSize, Pool::kSlotBytes + 1 + sizeof(PoolSlot));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(own) % 16, 0u);
    std::memset(own, 1, Pool::kSlotBytes + 1);
    pool.FreeFront(own);
    EXPECT_EQ(Counting::live, 1);
    pool.FreeFront(slot);
}

TEST_F(PoolTest, AnAllocatorWithoutMemoryGivesNull) {
    // The pool's first chunk is refused too, so construction must cope with having none. The two
    // requests then cover the slot path and the single-block path.
    PoolObjAllocator<16, 64, Refusing> pool;
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.AllocateFront(100), nullptr);
}

TEST(PoolStaticAllocatorTest, FrontsRouteBySizeAndTheTableMatchesThem) {
    using Front = PoolStaticAllocator<40, 64, Counting>;
    Counting::live = 0;
    void* slot = Front::Allocate(Front::kCapacity);
    // The static pool may have taken its chunks now or earlier, so only changes from this count
    // are checked.
    int chunks = Counting::live;
    void* own = Front::Allocate(Front::kCapacity + 1);
    EXPECT_EQ(Counting::live, chunks + 1);
    Front::Free(own);
    Front::Free(slot);
    // The freed slot's chunk stays with the pool; only the single block went back.
    EXPECT_EQ(Counting::live, chunks);

    const SmallObjectAllocatorTable& table = SmallObjectAllocatorTable::Get();
    const size_t needs[] = {1, 16, 17, 32, 33, 48};
    // Sizes up to 16 give class 0, 17 to 32 give 2 and 33 to 48 give 4. A size of 49 is beyond the
    // table and gives -1.
    const int classes[] = {0, 0, 2, 2, 4, 4};
    for (size_t i = 0; i < std::size(needs); ++i) {
        int c = SmallObjectAllocatorTable::ClassFor(needs[i]);
        EXPECT_EQ(c, classes[i]) << needs[i];
        void* p = table.allocate[c](needs[i]);
        std::memset(p, 0, needs[i]);
        // Must use the same class as the allocation, since the class selects the pool behind both
        // functions.
        table.free[c](p);
    }
    EXPECT_EQ(SmallObjectAllocatorTable::ClassFor(49), -1);
}

TEST(CollectMemoryTest, SparesAndWholeFreePoolsGoBack) {
    using Front = PoolStaticAllocator<48>;
    std::vector<void*> slots;
    for (int i = 0; i < 200; ++i)
        slots.push_back(Front::Allocate(48));
    for (void* p : slots)
        Front::Free(p);
    EXPECT_EQ(Front::Pool::GetInstance()->SpareCount(), 2u);

    TlsfHeap& heap = TlsfStaticAllocator::GetHeap();
    SafeTlsfHeap& locked = SafeTlsfStaticAllocator::GetHeap();
    // Clears what earlier tests left in the heaps, so the two counts read next are a fair base.
    CollectMemory();
    uint32_t pools = heap.PoolCount(), lockedPools = locked.PoolCount();
    std::vector<void*> big, lockedBig;
    for (int i = 0; i < 4; ++i)
        big.push_back(TlsfStaticAllocator::Allocate(16000));
    for (int i = 0; i < 4; ++i)
        lockedBig.push_back(SafeTlsfStaticAllocator::Allocate(3990));
    // Each block is large enough to need another pool, so four blocks add at least four in each
    // heap.
    EXPECT_GE(heap.PoolCount(), pools + 4);
    EXPECT_GE(locked.PoolCount(), lockedPools + 4);
    for (void* p : big)
        TlsfStaticAllocator::Free(p);
    for (void* p : lockedBig)
        SafeTlsfStaticAllocator::Free(p);

    CollectMemory();
    EXPECT_EQ(Front::Pool::GetInstance()->SpareCount(), 0u);
    // At most the earlier count, as this collection may release more than the first. The lower
    // bound of 1 below shows that a heap keeps a pool even when nothing is in use.
    EXPECT_LE(heap.PoolCount(), pools);
    EXPECT_LE(locked.PoolCount(), lockedPools);
    EXPECT_GE(heap.PoolCount(), 1u);
    EXPECT_GE(locked.PoolCount(), 1u);
    EXPECT_EQ(heap.Walk().fault, "");
}

TEST(SafePoolTest, TheLockedPoolServesTwoThreads) {
    using Front = SafePoolStaticAllocator<16>;
    // Each thread fills its blocks with its own seed and checks byte 15, the last of a slot-sized
    // request, before freeing. A slot handed to both threads would carry the other seed. Fixed
    // seeds repeat the same choices on each run.
    auto work = [](unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<unsigned char*> mine;
        for (int i = 0; i < 30000; ++i) {
            if (mine.empty() || rng() % 2) {
                size_t n = rng() % 10 == 0 ? 100 : 16; // some past the slot size
                auto* p = static_cast<unsigned char*>(Front::Allocate(n));
                std::memset(p, int(seed), n);
                mine.push_back(p);
            } else {
                size_t k = rng() % mine.size();
                if (mine[k][15] != static_cast<unsigned char>(seed)) return false;
                Front::Free(mine[k]);
                // Fills the gap with the last entry, so removal shifts nothing; the order of the
                // blocks does not matter.
                mine[k] = mine.back();
                mine.pop_back();
            }
        }
        for (unsigned char* p : mine)
            Front::Free(p);
        return true;
    };
    bool ok1 = false, ok2 = false;
    std::thread t1([&] { ok1 = work(3); });
    std::thread t2([&] {
        ok2 = work(4);
        // May run while the other thread is still allocating, so releasing spares is tested
        // against concurrent use too.
        Front::Pool::GetInstance()->ReleaseSpare();
    });
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    auto* pool = Front::Pool::GetInstance();
    // Held across the reads so that the three counts describe one state of the pool.
    EnterCriticalSection(pool->Lock());
    EXPECT_EQ(pool->PartialCount() + pool->FullCount(), 0u);
    EXPECT_LE(pool->SpareCount(), 2u);
    LeaveCriticalSection(pool->Lock());
}

TEST(AllocatorForSTLTest, ContainersAskTheirAllocatorForElementsTimesSize) {
    Counting::live = 0;
    {
        std::vector<int, AllocatorForSTL<int, Counting>> v;
        v.reserve(100);
        EXPECT_EQ(Counting::lastSize, 100 * sizeof(int));
        std::basic_string<wchar_t, std::char_traits<wchar_t>, AllocatorForSTL<wchar_t, Counting>>
            text(40, L'x');
        // Forty characters and the terminator make 41, too long for the string's internal buffer,
        // so a block is requested.
        EXPECT_EQ(Counting::lastSize, 41 * sizeof(wchar_t));
        EXPECT_EQ(Counting::live, 2);
    }
    EXPECT_EQ(Counting::live, 0);

    std::vector<int, AllocatorForSTL<int>> onHeap;
    for (int i = 0; i < 10000; ++i)
        onHeap.push_back(i);
    EXPECT_EQ(onHeap[9999], 9999);

    // A locked pool named as the allocator: list nodes come from its slots.
    std::list<int, AllocatorForSTL<int, SafePoolObjAllocator<48, 32, NormalStaticAllocator>>> nodes;
    for (int i = 0; i < 100; ++i)
        nodes.push_back(i);
    EXPECT_EQ(nodes.back(), 99);
    // The list rebinds the adapter from int to its node type, but the pool type stays the same, so
    // its instance can be inspected here. The last 4 of the 100 nodes lie in a fourth chunk that
    // is not full.
    auto* pool = SafePoolObjAllocator<48, 32, NormalStaticAllocator>::GetInstance();
    EXPECT_EQ(pool->FullCount(), 3u); // 96 nodes fill three chunks of 32
}

struct Sprite : NoncopyableAllocatorObjBase<Counting> {
    static inline bool built = false;
    Sprite() { built = true; }
    // Virtual so that deleting a Bullet through a Sprite pointer is valid and runs the whole
    // destructor chain.
    virtual ~Sprite() = default;
    double x = 0;
};
// Larger than Sprite, so the recorded size shows which type was asked for.
struct Bullet : Sprite {
    double more[5] = {};
};
struct Refused : NoncopyableAllocatorObjBase<Refusing> {
    static inline bool built = false;
    Refused() { built = true; }
};

TEST(NoncopyableAllocatorObjBaseTest, ObjectsLiveOnTheirAllocator) {
    Counting::live = 0;
    Sprite* s = new Bullet;
    EXPECT_EQ(Counting::live, 1);
    EXPECT_EQ(Counting::lastSize, sizeof(Bullet));
    delete s;
    EXPECT_EQ(Counting::live, 0);
    // A null result from a class's non-throwing operator new makes the new expression yield null
    // and skip the constructor, which the flag confirms.
    EXPECT_EQ(new Refused, nullptr);
    EXPECT_FALSE(Refused::built);
}

#if KARVELLE_ASAN
TEST_F(PoolTest, SanitizerSeesSlotOverflowsAndFreedSlots) {
    PoolObjAllocator<24, 64, Counting> pool;
    auto* p = static_cast<unsigned char*>(pool.Allocate());
    EXPECT_FALSE(__asan_region_is_poisoned(p, 24));
    // The slot has 32 bytes but the object only 24, so the rest is poisoned, as is the byte before
    // it. An overrun is thus caught inside a chunk that is itself valid memory.
    EXPECT_TRUE(__asan_address_is_poisoned(p + 24));
    EXPECT_TRUE(__asan_address_is_poisoned(p - 1));
    pool.FreeFront(p);
    // The chunk stays allocated after the free, so only poisoning the slot lets a later access be
    // seen.
    EXPECT_TRUE(__asan_address_is_poisoned(p));
}
#endif

} // namespace
