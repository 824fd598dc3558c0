/*
 * Checks the Windows locking calls from one thread and from several. One test nests a critical
 * section and then guards a plain counter with it, another compares the return value and stored
 * result of single interlocked calls, and the last runs interlocked calls from four threads at
 * once. In the threaded tests a lost update shows as a total that is too small or otherwise off.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(SynchApiTest, CriticalSectionsAreRecursiveAndExcludeOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The same thread enters again without blocking, and each entry needs its own leave before
    // another thread can get in.
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                EnterCriticalSection(&section);
                // A plain read and write, so two threads inside together could both store the same
                // value. With the lock the total is 4 * 20000 = 80000.
                counter = counter + 1;
                LeaveCriticalSection(&section);
            }
        });
    }
    // Joining first makes the final read free of races and ensures that no thread still uses the
    // section when it is deleted.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&section);
}

TEST(SynchApiTest, InterlockedOperationsReturnTheDocumentedValue) {
    struct Case {
        const char* name;
        LONG start;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        LONG (*op)(LONG volatile*);
        LONG result;
        LONG after;
    };
    const Case cases[] = {
        {"increment returns the new value", 5,
         [](LONG volatile* v) { return InterlockedIncrement(v); }, 6, 6},
        {"increment wraps", INT32_MAX, [](LONG volatile* v) { return InterlockedIncrement(v); },
         INT32_MIN, INT32_MIN},
        {"decrement returns the new value", 1,
         [](LONG volatile* v) { return InterlockedDecrement(v); }, 0, 0},
        {"add returns the old value", 7,
         [](LONG volatile* v) { return InterlockedExchangeAdd(v, -3); }, 7, 4},
        {"exchange returns the old value", 9,
         [](LONG volatile* v) { return InterlockedExchange(v, 1); }, 9, 1},
        {"compare-exchange stores on a match", 3,
         [](LONG volatile* v) { return InterlockedCompareExchange(v, 8, 3); }, 3, 8},
        {"compare-exchange keeps on a mismatch", 4,
         [](LONG volatile* v) { return InterlockedCompareExchange(v, 8, 3); }, 4, 4},
    };
    for (const Case& c : cases) {
        volatile LONG value = c.start;
        EXPECT_EQ(c.op(&value), c.result) << c.name;
        EXPECT_EQ(value, c.after) << c.name;
    }
}

TEST(SynchApiTest, InterlockedIncrementsFromManyThreadsAreNotLost) {
    volatile LONG value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                InterlockedIncrement(&value);
                InterlockedExchangeAdd(&value, 2);
                InterlockedDecrement(&value);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // A round adds 1, adds 2 and takes 1 away, a net 2, so 200000 rounds give 400000.
    EXPECT_EQ(value, 4 * 50000 * 2);
}

} // namespace
