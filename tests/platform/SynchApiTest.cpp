/*
 * Tests events, waitable timers, sleeping and the clocks, both on one thread and between threads.
 * The threaded tests follow one pattern: start a waiter, give it time to block, signal the object,
 * join, then check. A pause cannot prove that the waiter has blocked, so the results are written
 * to hold even if it starts late. Time limits are strict below and loose above, because a loaded
 * machine can delay a wake-up but nothing may make it early.
 */
#include <mmsystem.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "waitable.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Late wake-ups on a loaded machine; early ones are always faults.
constexpr milliseconds kSlack{300};

milliseconds since(Clock::time_point start) {
    // The cast drops fractions, so 79.9 ms counts as 79 and fails a lower limit of 80.
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(SynchApiTest, EventStatesAcrossWaits) {
    struct Case {
        const char* name;
        BOOL manualReset, initial;
        // Results of two waits in a row on the new event. They differ for the signalled auto-reset
        // event, where the first wait takes the signal.
        DWORD first, second;
    } cases[] = {
        {"manual, unsignalled", TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {"manual, signalled stays signalled", TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {"auto, signalled is taken by one wait", FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        HANDLE e = CreateEventW(nullptr, c.manualReset, c.initial, nullptr);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(WaitForSingleObject(e, 0), c.first) << c.name;
        EXPECT_EQ(WaitForSingleObject(e, 0), c.second) << c.name;
        EXPECT_TRUE(SetEvent(e)) << c.name;
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0) << c.name;
        // After the wait above, a manual-reset event is still signalled and an auto-reset one is
        // not; both must be unsignalled after this.
        EXPECT_TRUE(ResetEvent(e)) << c.name;
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT) << c.name;
        EXPECT_TRUE(CloseHandle(e)) << c.name;
    }
}

TEST(SynchApiTest, BadHandlesFail) {
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(uintptr_t(4000))};
    for (HANDLE h : bad) {
        // Clears the code left by the round before, which would otherwise satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(SetEvent(h));
    }
    // An event call on a timer is a wrong kind of handle.
    EXPECT_FALSE(SetEvent(timer));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(timer);
}

TEST(SynchApiTest, TimedWaitReturnsOnTime) {
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 80), DWORD(WAIT_TIMEOUT));
    milliseconds took = since(start);
    EXPECT_GE(took, milliseconds(80));
    EXPECT_LT(took, milliseconds(80) + kSlack);
    CloseHandle(e);
}

TEST(SynchApiTest, SetEventWakesAWaiterOnAnotherThread) {
    HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A marker that no wait returns, so the check after the pause can tell that the waiter has not
    // come back yet.
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForSingleObject(e, INFINITE); });
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_EQ(result.load(), 0xDEADu);
    SetEvent(e);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    CloseHandle(e);
}

// Builds a timer's due time in units of 100 nanoseconds. Negative values count from now, and zero
// or positive ones are absolute times since 1601.
LARGE_INTEGER due(LONGLONG v) {
    LARGE_INTEGER d;
    d.QuadPart = v;
    return d;
}

// Polls until `count` reaches `least` or a generous limit passes.
void awaitCount(const std::atomic<int>& count, int least) {
    auto start = Clock::now();
    while (count < least && since(start) < milliseconds(5000))
        std::this_thread::sleep_for(milliseconds(1));
}

TEST(SynchApiTest, OneReleaseFreesOneAutoResetWaiterOrEveryManualOne) {
    struct Case {
        const char* name;
        std::function<HANDLE()> create;
        std::function<void(HANDLE)> release;
        // How many of the two waiters one release must let go: one for auto-reset objects, both
        // for manual-reset ones.
        int freedByOne;
    } cases[] = {
        {"auto-reset event", [] { return CreateEventW(nullptr, FALSE, FALSE, nullptr); },
         [](HANDLE h) { SetEvent(h); }, 1},
        {"manual-reset event", [] { return CreateEventW(nullptr, TRUE, FALSE, nullptr); },
         [](HANDLE h) { SetEvent(h); }, 2},
        {"auto-reset timer", [] { return CreateWaitableTimerW(nullptr, FALSE, nullptr); },
         [](HANDLE h) {
             LARGE_INTEGER d = due(-1);
             SetWaitableTimer(h, &d, 0, nullptr, nullptr, FALSE);
         },
         1},
    };
    for (const Case& c : cases) {
        HANDLE h = c.create();
        ASSERT_NE(h, nullptr) << c.name;
        std::atomic<int> freed{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 2; ++i)
            waiters.emplace_back([&] {
                if (WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0) ++freed;
            });
        // Gives both threads time to block, so that the release meets two waiters.
        std::this_thread::sleep_for(milliseconds(30));
        c.release(h);
        // It also returns when its limit passes; the comparison after the pause then reports the
        // failure.
        awaitCount(freed, c.freedByOne);
        // Room for a second waiter to be freed wrongly.
        std::this_thread::sleep_for(milliseconds(50));
        EXPECT_EQ(freed.load(), c.freedByOne) << c.name;
        // An auto-reset object still holds one waiter here, and the joins below would never return
        // without a second release.
        if (freed < 2) c.release(h);
        for (std::thread& t : waiters)
            t.join();
        EXPECT_EQ(freed.load(), 2) << c.name;
        CloseHandle(h);
    }
}

TEST(SynchApiTest, AWaitSleepsThroughChangesOfOtherObjects) {
    HANDLE mine = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE other = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE otherTimer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    std::atomic<bool> waiting{false};
    uint64_t wakeups = 0;
    std::thread waiter([&] {
        // The counter belongs to the calling thread, so both readings must be taken on the waiter.
        // The difference leaves out wake-ups from before this wait.
        const uint64_t before = kernel::WakeupsOnThisThread();
        waiting = true;
        WaitForSingleObject(mine, INFINITE);
        wakeups = kernel::WakeupsOnThisThread() - before;
    });
    while (!waiting)
        std::this_thread::yield();
    std::this_thread::sleep_for(milliseconds(30));
    MSG m;
    // Makes this thread's queue, so that the posts in the loop change a real one.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // 100000000 units are 10 seconds, so the timer does not come due while the test runs.
    LARGE_INTEGER later = due(-10000LL * 10000);
    // Makes 150 changes to an event, a timer and a queue that the waiter does not watch. Waking
    // every waiter on every change would push its count far above 2.
    for (int i = 0; i < 50; ++i) {
        SetEvent(other);
        SetWaitableTimer(otherTimer, &later, 0, nullptr, nullptr, FALSE);
        PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    }
    SetEvent(mine);
    waiter.join();
    // One wake-up for its own event; one more is allowed as a spurious one.
    EXPECT_GE(wakeups, 1u);
    EXPECT_LE(wakeups, 2u);
    // Removes the 50 posted messages, which would otherwise stay in this thread's queue for later
    // tests.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    CloseHandle(mine);
    CloseHandle(other);
    CloseHandle(otherTimer);
}

TEST(SynchApiTest, TimerWakesAWaiterThatWasAlreadyWaiting) {
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(WaitForSingleObject(timer, 0), DWORD(WAIT_TIMEOUT)) << "never set";
    std::atomic<bool> waiting{false};
    // This and result need no atomic, because they are read after the join.
    Clock::time_point woke;
    DWORD result = 0xDEAD;
    std::thread waiter([&] {
        waiting = true;
        result = WaitForSingleObject(timer, INFINITE);
        woke = Clock::now();
    });
    while (!waiting)
        std::this_thread::yield();
    std::this_thread::sleep_for(milliseconds(20));
    // Taken before the timer is set, so the measured span cannot come out shorter than the timer's
    // own delay.
    auto set = Clock::now();
    // One millisecond is 10000 units, so this is -1000000.
    LARGE_INTEGER d = due(-100 * 10000); // 100 ms
    ASSERT_TRUE(SetWaitableTimer(timer, &d, 0, nullptr, nullptr, FALSE));
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_GE(woke - set, milliseconds(100));
    EXPECT_LT(woke - set, milliseconds(100) + kSlack);
    // Manual reset: signalled until set again.
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
    d = due(-10000LL * 10000);
    // Setting the timer again clears its signal at once, and the new due time is 10 seconds away.
    ASSERT_TRUE(SetWaitableTimer(timer, &d, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(timer, 0), DWORD(WAIT_TIMEOUT));
    CloseHandle(timer);
}

TEST(SynchApiTest, TimerDueTimesAtTheLimits) {
    struct Case {
        const char* name;
        LONGLONG due;
        DWORD expected;
    } cases[] = {
        {"most negative: never within a test", INT64_MIN, WAIT_TIMEOUT},
        {"far future absolute", INT64_MAX, WAIT_TIMEOUT},
        {"absolute zero is in the past", 0, WAIT_OBJECT_0},
        {"one tick from now", -1, WAIT_OBJECT_0},
    };
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    for (const Case& c : cases) {
        // The same timer serves every case, so each call must also replace the state left by the
        // one before. INT64_MIN deserves its own row because its negation does not fit in 64 bits.
        LARGE_INTEGER d = due(c.due);
        ASSERT_TRUE(SetWaitableTimer(timer, &d, 0, nullptr, nullptr, FALSE)) << c.name;
        EXPECT_EQ(WaitForSingleObject(timer, 20), c.expected) << c.name;
    }
    LARGE_INTEGER d = due(-1);
    // Periodic timers are refused: a period of 16 ms must make the call fail, even with a valid
    // due time.
    EXPECT_FALSE(SetWaitableTimer(timer, &d, 16, nullptr, nullptr, FALSE)) << "periodic";
    EXPECT_FALSE(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, FALSE)) << "no due time";
    CloseHandle(timer);
}

TEST(SynchApiTest, SleepAndClocksAgree) {
    LARGE_INTEGER frequency, before, after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_GT(frequency.QuadPart, 0);
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    DWORD ms = timeGetTime();
    auto start = Clock::now();
    Sleep(50);
    // Unsigned subtraction stays right if the millisecond counter wraps to 0 during the sleep.
    EXPECT_GE(timeGetTime() - ms, 50u);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    milliseconds took = since(start);
    EXPECT_GE(took, milliseconds(50));
    // Multiplying before dividing keeps the milliseconds: 500000 counts at 10000000 per second
    // give 50, while dividing first would give 0.
    LONGLONG counted = (after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart;
    EXPECT_GE(counted, 50);
    // The counter is first read a little before start, and both values are cut to whole
    // milliseconds, so it may come out one higher.
    EXPECT_LE(counted, took.count() + 1);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

} // namespace
