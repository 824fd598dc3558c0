/*
 * Exercises thread message queues: posting from other threads, quit messages, filtered peeks,
 * waits on events and messages together, and the hook that feeds the main thread's queue. Receiver
 * supplies a second thread with a queue: start returns once it can be posted to, and finish ends
 * its loop, after which the gathered messages can be read. The other tests mostly use the queue of
 * the thread that runs them. That queue outlives a test, so leftovers have to be drained or they
 * would show up in the next one.
 */
#include <process.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "message_queue.h"

namespace {

// A thread that makes its queue, says so, then gathers messages until WM_QUIT.
struct Receiver {
    // Manual reset, so the signal stays set even if the thread gets there before start begins to
    // wait.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<MSG> received;
    unsigned id = 0;
    HANDLE thread = nullptr;

    static unsigned __stdcall run(void* raw) {
        auto* self = static_cast<Receiver*>(raw);
        MSG m;
        // Peeking creates the queue and, with PM_NOREMOVE, takes nothing out. It has to come
        // before SetEvent, since a post to a thread without a queue can fail.
        PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        SetEvent(self->ready);
        // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop, and WM_QUIT
        // itself is not stored.
        while (GetMessageW(&m, nullptr, 0, 0) > 0)
            self->received.push_back(m);
        return 0;
    }
    void start() {
        // The id is filled in here, so it may be used for posting once start has returned.
        thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, this, 0, &id));
        WaitForSingleObject(ready, INFINITE);
    }
    // Call it once, after the posting threads are joined: messages that come after WM_QUIT are not
    // gathered. Waiting for the thread's end makes it possible to read received without a lock.
    void finish() {
        PostThreadMessageW(id, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(ready);
    }
};

TEST(MessageQueueTest, SeveralSendersArriveInOrderPerSenderAndNothingIsLost) {
    constexpr int kSenders = 4, kEach = 3000;
    Receiver receiver;
    receiver.start();
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                // Both parameters are pointer-sized: the sender lives above bit 31.
                LPARAM value = (LPARAM(s) << 40) | i;
                // Sender 2 with i = 5 posts wParam 0x400000000 and lParam 0x20000000005. Cut to 32
                // bits, these would arrive as 0 and 5 and look like sender 0.
                ASSERT_TRUE(PostThreadMessageW(receiver.id, WM_APP, WPARAM(s) << 33, value));
            }
        });
    }
    for (auto& t : senders)
        t.join();
    receiver.finish();
    ASSERT_EQ(receiver.received.size(), size_t(kSenders * kEach));
    // The next number expected from each sender. Messages of different senders may interleave
    // freely, but those of one sender must count up from 0 without a gap.
    std::vector<int> next(kSenders, 0);
    for (const MSG& m : receiver.received) {
        int s = int(m.lParam >> 40);
        ASSERT_EQ(m.message, WM_APP);
        ASSERT_EQ(m.wParam, WPARAM(s) << 33);
        // The low 24 bits hold i, which stays below 3000, so the sender's bits at 40 and up are
        // masked off.
        ASSERT_EQ(m.lParam & 0xFFFFFF, next[s]++) << "sender " << s;
    }
}

TEST(MessageQueueTest, PostingNeedsTheReceiversQueue) {
    EXPECT_FALSE(PostThreadMessageW(0, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
    Receiver receiver;
    receiver.start();
    // The id is still a plain number after finish, but it no longer names a running thread.
    DWORD id = receiver.id;
    receiver.finish();
    EXPECT_FALSE(PostThreadMessageW(id, WM_APP, 0, 0)) << "the thread has ended";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
}

// The quit message goes to the caller's own queue, made for it when the thread has none yet, and
// ends its GetMessageW loop with the exit code; no other thread sees it.
TEST(MessageQueueTest, PostQuitMessageReachesTheCallersOwnQueue) {
    MSG first{}, second{};
    BOOL firstFound = FALSE, loop = TRUE;
    std::thread worker([&] {
        PostQuitMessage(7); // before any other queue call of this thread
        // PeekMessageW reports that it found a message, so WM_QUIT gives TRUE here, while
        // GetMessageW below returns FALSE for the same message.
        firstFound = PeekMessageW(&first, nullptr, 0, 0, PM_REMOVE);
        PostQuitMessage(-2);
        loop = GetMessageW(&second, nullptr, 0, 0);
    });
    worker.join();
    ASSERT_TRUE(firstFound) << "the quit message was lost";
    EXPECT_EQ(first.message, UINT(WM_QUIT));
    EXPECT_EQ(first.hwnd, nullptr);
    EXPECT_EQ(first.wParam, WPARAM(7));
    EXPECT_FALSE(loop);
    EXPECT_EQ(second.message, UINT(WM_QUIT));
    // The exit code travels in the pointer-sized wParam; the cast back to int restores the sign.
    EXPECT_EQ(int(second.wParam), -2);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "main thread";
}

TEST(MessageQueueTest, PeekFiltersByNumberAndCanLeaveTheMessage) {
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "makes the queue";
    DWORD self = GetCurrentThreadId();
    ASSERT_TRUE(PostThreadMessageW(self, WM_APP, 1, 0));
    ASSERT_TRUE(PostThreadMessageW(self, WM_USER, 2, 0));
    // The filter has to look past the WM_APP message posted first. The same message is then found
    // again by the removing peek, and the third peek shows that it is gone.
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    // A range of 0 to 0 means no filter, so the message that was passed over turns up now.
    EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_APP);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueueTest, MsgWaitReportsWhatFired) {
    HANDLE a = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE b = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE both[] = {a, b};
    MSG m;
    // Messages left by earlier tests on this thread would end the first wait at once instead of
    // letting it time out.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, 30, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    // The index one past the handles stands for the queue: with two handles, that is WAIT_OBJECT_0
    // + 2.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 2);
    SetEvent(b);
    // The message has not been removed, so both the queue and b are ready here.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1)
        << "an object comes before the queue";
    SetEvent(a);
    // The events are manual-reset, so b is still signalled and competes with a.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0)
        << "the lowest index wins";
    const HANDLE bad[] = {a, nullptr};
    // One bad handle fails the whole call, although a is signalled and comes first.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, bad, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    CloseHandle(a);
    CloseHandle(b);
}

TEST(MessageQueueTest, MsgWaitWakesOnAMessageFromAnotherThread) {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    MSG m;
    // Makes this thread's queue before the poster can run, so that its post has somewhere to go.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // Read outside the lambda, where it would give the poster's own id.
    DWORD self = GetCurrentThreadId();
    std::thread poster([&] {
        Sleep(30);
        PostThreadMessageW(self, WM_APP, 5, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, INFINITE, QS_ALLINPUT),
              WAIT_OBJECT_0 + 1);
    poster.join();
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);
    CloseHandle(never);
}

TEST(MessageQueueTest, MsgWaitWakesOnEachOfItsObjectsFromAnotherThread) {
    // Each index gets a turn with fresh events, so a wait that watched just the first handle would
    // hang on the second round.
    for (DWORD fired = 0; fired < 3; ++fired) {
        HANDLE events[3];
        for (HANDLE& e : events)
            e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread setter([&] {
            Sleep(30);
            SetEvent(events[fired]);
        });
        EXPECT_EQ(MsgWaitForMultipleObjects(3, events, FALSE, INFINITE, QS_ALLINPUT),
                  WAIT_OBJECT_0 + fired)
            << "object " << fired;
        // The setter uses the event handles and reads fired by reference, so it must end before
        // the handles are closed and the loop moves on.
        setter.join();
        for (HANDLE e : events)
            CloseHandle(e);
    }
}

// The window pump fills the main thread's queue from inside the queue calls.
std::atomic<int> pumpCalls{0};
// Posts one message, on the third call exactly; later calls add to the count and do nothing else.
void pumpOnThirdCall() {
    if (++pumpCalls == 3) {
        MSG m{reinterpret_cast<HWND>(uintptr_t(0x40)), WM_USER + 1, 9, 0, 0, {0, 0}};
        kernel::PostToMainQueue(m);
    }
}

TEST(MessageQueueTest, PumpFeedsTheMainThreadQueue) {
    ASSERT_EQ(GetCurrentThreadId(), kernel::kMainThreadId);
    pumpCalls = 0;
    kernel::SetMessagePump(pumpOnThirdCall);
    MSG m;
    // Must equal the handle that pumpOnThirdCall posts to. Otherwise the filter would skip that
    // message and GetMessageW would wait on without end.
    auto* window = reinterpret_cast<HWND>(uintptr_t(0x40));
    // The peek must come back empty, so it may not run the pump as often as three times.
    EXPECT_FALSE(PeekMessageW(&m, window, 0, 0, PM_REMOVE));
    // GetMessageW keeps pumping while it waits.
    EXPECT_EQ(GetMessageW(&m, window, 0, 0), TRUE);
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_GE(pumpCalls.load(), 3);
    // Thread messages are apart from window messages under the (HWND)-1 filter.
    kernel::SetMessagePump(nullptr);
    // Both messages carry WM_USER, so the window handle alone tells them apart. The thread message
    // was posted second, yet the -1 filter must return it first.
    kernel::PostToMainQueue(MSG{window, WM_USER, 1, 0, 0, {0, 0}});
    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 2, 0);
    EXPECT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_TRUE(PeekMessageW(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
}

} // namespace
