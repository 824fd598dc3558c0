/*
 * Checks handles that share one counted block holding both the counter and the object. The object
 * dies with the last strong handle, while the block lives on until the last weak handle is gone
 * too. Tracked counts objects and CountingAllocator counts blocks, so the tests can see these two
 * moments apart. Both use static counters, which the fixture resets before each test.
 */
#include "framework/core/Ptr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Only the constructor taking an int raises alive; a copied Tracked would lower it on destruction
// without having raised it.
struct Tracked {
    static inline int alive = 0;
    static inline int destroyed = 0;
    int value;
    explicit Tracked(int v = 0) : value(v) { ++alive; }
    ~Tracked() {
        --alive;
        ++destroyed;
    }
};

// Counts blocks handed out and returned, to see when a block itself is freed.
struct CountingAllocator {
    static inline int live = 0;
    static void* Allocate(size_t size) {
        ++live;
        return ::operator new(size);
    }
    static void Free(void* p) {
        --live;
        ::operator delete(p);
    }
};

// Refuses every request, so MakePtr has no block to construct in.
struct NullAllocator {
    static void* Allocate(size_t) { return nullptr; }
    static void Free(void*) {}
};

struct Throws {
    Throws() { throw std::runtime_error("no"); }
};

// A base without a virtual destructor, as the screens have.
struct PanelBase {
    ~PanelBase() {}
};
struct Screen : PanelBase {
    static inline bool ownDestructorRan = false;
    ~Screen() { ownDestructorRan = true; }
};

// Two bases: a handle to the second points into the middle of the whole object.
struct First {
    int first = 1;
};
struct Second {
    int second = 2;
};
struct Both : First, Second {
    static inline bool destroyed = false;
    ~Both() { destroyed = true; }
};

class PtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::alive = Tracked::destroyed = 0;
        CountingAllocator::live = 0;
    }
};

TEST_F(PtrTest, CopiesShareOneObjectAndTheLastReleaseDestroysIt) {
    auto a = Vesk::MakePtr<Tracked, 0, CountingAllocator>(7);
    {
        Vesk::Ptr<Tracked> b = a;
        EXPECT_EQ(b->value, 7);
        EXPECT_EQ(a.Counter()->StrongCount(), 2u);
    }
    EXPECT_EQ(a.Counter()->StrongCount(), 1u);
    EXPECT_EQ(Tracked::alive, 1);
    a.Reset();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST_F(PtrTest, AssigningOrMovingBetweenHandlesOfOneBlockChangesNoCount) {
    auto a = Vesk::MakePtr<Tracked, 0, CountingAllocator>();
    Vesk::Ptr<Tracked> b = a;
    b = a;
    EXPECT_EQ(a.Counter()->StrongCount(), 2u);
    // Neither handle gives up its reference, so the count stays 2. Code must not count on an empty
    // source after a move unless the blocks differ.
    b = std::move(a);
    EXPECT_TRUE(a) << "a move between handles of one block leaves the source holding it";
    EXPECT_EQ(b.Counter()->StrongCount(), 2u);
}

TEST_F(PtrTest, MoveToAnotherBlockReleasesTheOldAndEmptiesTheSource) {
    auto a = Vesk::MakePtr<Tracked, 0, CountingAllocator>(1);
    auto b = Vesk::MakePtr<Tracked, 0, CountingAllocator>(2);
    b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b->value, 1);
    // The object with value 2 lost its only handle, so it was destroyed and its block freed: live
    // falls from 2 to 1.
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_EQ(CountingAllocator::live, 1);
}

TEST_F(PtrTest, WeakHandleKeepsTheBlockButNotTheObject) {
    auto strong = Vesk::MakePtr<Tracked, 0, CountingAllocator>();
    Vesk::WeakPtr<Tracked> weak(strong);
    // The strong handle from Lock() is a temporary that ends with this statement. Kept longer, it
    // would hold the object alive past the Reset below.
    EXPECT_TRUE(weak.Lock());
    strong.Reset();
    EXPECT_EQ(Tracked::alive, 0) << "the object dies with the last strong handle";
    EXPECT_EQ(CountingAllocator::live, 1) << "the block lives while a weak handle does";
    EXPECT_FALSE(weak.Lock());
    // Assigning an empty handle drops the last reference to the block, which is freed only now.
    weak = Vesk::WeakPtr<Tracked>();
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST_F(PtrTest, EmptyAndHalfEmptyHandlesTestAsTheyHold) {
    // The cast selects the constructor that takes a counter; a bare nullptr, tested below, is a
    // case of its own.
    Vesk::Ptr<Tracked> empty(static_cast<Vesk::CounterObj<Tracked, 0>*>(nullptr));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(Vesk::Ptr<Tracked>(nullptr));
    auto a = Vesk::MakePtr<Tracked, 0, CountingAllocator>();
    // A null object pointer with a real counter still tests as true, so the test looks at the
    // counter and not at the object.
    Vesk::Ptr<Tracked> counterOnly(nullptr, a.Counter());
    EXPECT_TRUE(counterOnly);
    // Lets go of the counter, so that the handle's destructor gives back no reference to the block
    // owned by a.
    counterOnly.Detach();
}

TEST_F(PtrTest, FailedAllocationGivesAnEmptyHandleWithoutConstructing) {
    auto p = Vesk::MakePtr<Tracked, 0, NullAllocator>(3);
    EXPECT_FALSE(p);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(PtrTest, ThrowingConstructorFreesTheBlock) {
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    EXPECT_THROW((Vesk::MakePtr<Throws, 0, CountingAllocator>()), std::runtime_error);
    // No handle exists yet when the constructor throws, so MakePtr itself has to free the block.
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST_F(PtrTest, ObjectDiesThroughItsOwnDestructorWithoutAVirtualBase) {
    Screen::ownDestructorRan = false;
    // The handle knows only PanelBase, whose destructor is not virtual. ~Screen runs only because
    // the block remembers the type it was made with.
    Vesk::Ptr<PanelBase> panel = Vesk::MakePtr<Screen>();
    panel.Reset();
    EXPECT_TRUE(Screen::ownDestructorRan);
}

TEST_F(PtrTest, StaticCastAdjustsThePointerAndSharesTheBlock) {
    Both::destroyed = false;
    auto both = Vesk::MakePtr<Both, 0, CountingAllocator>();
    Vesk::Ptr<Second> second = both;
    ASSERT_NE(static_cast<void*>(second.Get()), static_cast<void*>(both.Get()));
    // Casting back has to undo the offset of the Second part, so the result equals the original
    // pointer. The counter is shared, which makes three strong handles: both, second and back.
    Vesk::Ptr<Both> back = second.StaticCast<Both>();
    EXPECT_EQ(back.Get(), both.Get());
    EXPECT_EQ(back.Counter(), both.Counter());
    EXPECT_EQ(both.Counter()->StrongCount(), 3u);
    both.Reset();
    second.Reset();
    EXPECT_FALSE(Both::destroyed) << "the cast handle holds its own reference";
    EXPECT_EQ(back->second, 2);
    back.Reset();
    EXPECT_TRUE(Both::destroyed);
    EXPECT_EQ(CountingAllocator::live, 0);
    // An empty handle must stay empty: an offset applied to its null pointer would make it look
    // set.
    EXPECT_FALSE(Vesk::Ptr<Second>().StaticCast<Both>());
}

TEST_F(PtrTest, SharedCountsSurviveConcurrentCopies) {
    // This is the only test whose handles are used by several threads, and it passes 1 where the
    // others pass or default the second argument.
    auto shared = Vesk::MakePtr<Tracked, 1, CountingAllocator>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([shared] {
            for (int i = 0; i < 20000; ++i) {
                // Each turn raises and lowers the counts. Over 8 threads and 20000 turns each, a
                // lost update would leave a final count other than 1.
                Vesk::Ptr<Tracked, 1> copy = shared;
                Vesk::WeakPtr<Tracked, 1> weak(copy);
                EXPECT_TRUE(weak.Lock());
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared.Counter()->StrongCount(), 1u);
    // No weak handle is left, yet the count is 1: the strong handles together hold one weak
    // reference, which keeps the block until the object is gone.
    EXPECT_EQ(shared.Counter()->WeakCount(), 1u);
    shared.Reset();
    EXPECT_EQ(CountingAllocator::live, 0);
}

TEST_F(PtrTest, ArraysInitialiseTheirElementsAndChooseTheirHeapBySize) {
    auto zero = Vesk::MakeArray<int>(0);
    EXPECT_TRUE(zero.Get() != nullptr) << "an empty array still has a block and an element pointer";
    EXPECT_EQ(zero.Count(), 0u);

    auto handles = Vesk::MakeArray<Vesk::Ptr<Tracked>>(3);
    handles[1] = Vesk::MakePtr<Tracked>(5);
    EXPECT_FALSE(handles[0]);
    // Copies the elements into a second array, so the handle at index 1 gains a strong reference,
    // from 1 to 2.
    auto copy = Vesk::MakeArray(handles.Get(), handles.Count());
    EXPECT_EQ(handles[1].Counter()->StrongCount(), 2u);
    handles = Vesk::Array<Vesk::Ptr<Tracked>>();
    // Both arrays have to go before the object does, as each holds a handle to it.
    copy = Vesk::Array<Vesk::Ptr<Tracked>>();
    EXPECT_EQ(Tracked::alive, 0) << "releasing an array releases the handles it holds";

    // 1024 elements of 4 bytes make 4096 bytes, the largest size that is not large; 1025 make 4100
    // and cross the limit.
    EXPECT_FALSE(Vesk::IsLargeArray(1024, 4));
    EXPECT_TRUE(Vesk::IsLargeArray(1025, 4));
    auto big = Vesk::MakeArray<unsigned>(1025);
    // The last element of an array above the limit is zero as well, so initialising does not
    // depend on the heap chosen.
    EXPECT_EQ(big[1024], 0u);
}

} // namespace
