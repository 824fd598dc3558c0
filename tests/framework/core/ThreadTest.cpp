/*
 * Drives a thread class through a real Win32 message queue. Tests start a worker, post typed
 * messages to it and let it run them on its own thread. What the messages change is plain data, so
 * a test reads it once a synchronous request has been answered or the thread has ended; the
 * request queues behind earlier posts and so doubles as a barrier. A worker is stopped with
 * WM_QUIT and waited for before it is destroyed, while one test destroys a running thread on
 * purpose.
 */
#include "framework/core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ErrorRecorder.h"

namespace {

// A message-driven thread: sleeps until a message or its wake event, then runs the queue.
class Worker : public Vesk::Thread {
public:
    struct Add : Message {
        void Execute() override { ++Owner<Worker>()->count; }
    } add;
    struct SetGain : FloatMessage {
        void Execute(float value) override { Owner<Worker>()->gain = value; }
    } setGain;
    // Answers the count into the waiting caller's slot.
    struct GetCount : PtrMessage<int> {
        Vesk::Event reply{true, false};
        void Execute(int* slot) override {
            *slot = Owner<Worker>()->count;
            // Set after the slot is written: from here on the caller may return, and the slot on
            // its stack is gone.
            SetEvent(reply.GetHandle());
        }
    } getCount;
    struct Record : MessageBase {
        void Send(LPARAM value) { PostParam(value); }
        void Invoke(LPARAM value) override { Owner<Worker>()->log.push_back(value); }
    } record;

    Vesk::Event wake{true, false};
    int count = 0;
    float gain = 0;
    std::vector<LPARAM> log;
    // Atomic because a test polls it while the worker runs.
    std::atomic<int> wakeUps{0};

    Worker() {
        // Post and Owner name no thread or owner, so the links must be made before the first post.
        add.Link(this, this);
        setGain.Link(this, this);
        getCount.Link(this, this);
        record.Link(this, this);
    }

    int AskCount() {
        // A signal left from an earlier request would let Wait return before the answer is
        // written.
        ResetEvent(getCount.reply.GetHandle());
        int result = -1;
        slotAddress = reinterpret_cast<uintptr_t>(&result);
        getCount.Post(&result);
        // The worker writes into this stack frame, so the wait has no timeout; without a running
        // worker to answer, it blocks for good.
        getCount.reply.Wait(INFINITE);
        return result;
    }
    uintptr_t slotAddress = 0;

protected:
    uint32_t Run() override {
        for (;;) {
            if (Vesk::WaitForMessageOrObject(wake) == 0) {
                ++wakeUps;
                // Left signalled, the event would end the next wait at once and be counted again.
                ResetEvent(wake.GetHandle());
            }
            if (!ReceiveMessages()) return 0;
        }
    }
};

class ThreadTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(ErrorRecorder::Reports().empty()); }
    void quit(Worker& w) {
        ASSERT_TRUE(PostThreadMessageW(w.GetThreadId(), WM_QUIT, 0, 0));
        ASSERT_TRUE(w.Wait(INFINITE));
    }
    ErrorRecorder errors;
};

TEST_F(ThreadTest, StartsOnceAndReceivesAMessagePostedAtOnce) {
    Worker w;
    EXPECT_EQ(w.GetHandle(), nullptr);
    ASSERT_TRUE(w.Start());
    // These posts race the new thread's first steps; a count of 100 shows that none was lost.
    for (int i = 0; i < 100; ++i)
        w.add.Post();
    HANDLE first = w.GetHandle();
    EXPECT_FALSE(w.Start());
    EXPECT_EQ(w.GetHandle(), first);
    // The request waits behind every message posted before it.
    EXPECT_EQ(w.AskCount(), 100);
    quit(w);
}

TEST_F(ThreadTest, FloatAndPointerMessagesCarryTheirValues) {
    Worker w;
    ASSERT_TRUE(w.Start());
    for (float value : {-0.5f, 1.0f, 3.25e-7f}) {
        w.setGain.Post(value);
        // Used as a barrier: once it is answered, the gain posted before it has been stored.
        w.AskCount();
        EXPECT_EQ(w.gain, value);
    }
    w.add.Post();
    EXPECT_EQ(w.AskCount(), 1);
    // A stack address here lies above 4 GiB, so a truncated pointer would not arrive.
    EXPECT_GT(w.slotAddress, uintptr_t(0xFFFFFFFFu));
    quit(w);
}

TEST_F(ThreadTest, SeveralSendersArriveInOrderPerSender) {
    constexpr int kSenders = 4, kEach = 2000;
    Worker w;
    ASSERT_TRUE(w.Start());
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            // The sender goes above bit 40 and the index below bit 24, so message 5 of sender 2 is
            // (2 << 40) | 5.
            for (int i = 0; i < kEach; ++i)
                w.record.Send((LPARAM(s) << 40) | i);
        });
    for (auto& t : senders)
        t.join();
    w.AskCount();
    ASSERT_EQ(w.log.size(), size_t(kSenders * kEach));
    // The next index expected of each sender; messages of different senders may interleave freely.
    std::vector<LPARAM> next(kSenders, 0);
    for (LPARAM v : w.log)
        ASSERT_EQ(v & 0xFFFFFF, next[v >> 40]++) << "sender " << (v >> 40);
    quit(w);
}

TEST_F(ThreadTest, ObjectAndMessageWakeUpsAreTold) {
    Worker w;
    ASSERT_TRUE(w.Start());
    SetEvent(w.wake.GetHandle());
    EXPECT_EQ(w.AskCount(), 0);
    for (int i = 0; i < 1000 && w.wakeUps == 0; ++i)
        Sleep(1);
    EXPECT_EQ(w.wakeUps.load(), 1);
    quit(w);

    // On this thread: the object first, then the queue.
    Vesk::Event event(true, false);
    MSG m;
    // Peeking also creates this thread's queue, without which the post below would fail.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    EXPECT_EQ(Vesk::WaitForMessageOrObject(event), 1);
    SetEvent(event.GetHandle());
    EXPECT_EQ(Vesk::WaitForMessageOrObject(event), 0);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST_F(ThreadTest, QuitEndsTheBodyAndDestructionClosesTheHandle) {
    auto w = std::make_unique<Worker>();
    ASSERT_TRUE(w->Start());
    // Messages behind WM_QUIT are never run.
    w->add.Post();
    PostThreadMessageW(w->GetThreadId(), WM_QUIT, 0, 0);
    w->add.Post();
    ASSERT_TRUE(w->Wait(INFINITE));
    EXPECT_EQ(w->count, 1);
    HANDLE handle = w->GetHandle();
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeThread(handle, &code));
    EXPECT_EQ(code, 0u);
    testing::internal::CaptureStderr();
    w.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(GetExitCodeThread(handle, &code)) << "the handle is closed";
}

// Runs until released from outside, touching nothing of its own object once it has begun.
HANDLE release;
std::atomic<bool> runBegan{false}, runEnded{false};
struct Lingering : Vesk::Thread {
    uint32_t Run() override {
        runBegan = true;
        WaitForSingleObject(release, INFINITE);
        runEnded = true;
        return 3;
    }
};

TEST_F(ThreadTest, DestroyingARunningThreadLeavesItRunningDetached) {
    release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    runBegan = runEnded = false;
    auto t = std::make_unique<Lingering>();
    ASSERT_TRUE(t->Start());
    // Until Run has begun, the new thread still needs the object for the virtual call.
    while (!runBegan)
        Sleep(1);
    testing::internal::CaptureStderr();
    t.reset();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("still running"), std::string::npos);
    EXPECT_FALSE(runEnded);
    SetEvent(release);
    // A detached thread has no handle here to wait on, so its flag is polled for a limited time.
    for (int i = 0; i < 2000 && !runEnded; ++i)
        Sleep(1);
    EXPECT_TRUE(runEnded);
    CloseHandle(release);
}

} // namespace
