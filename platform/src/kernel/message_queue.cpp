// Thread message queues under the kernel state lock; posting wakes the waits of the receiving
// thread only.
#include "message_queue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <timeapi.h>
#include <unordered_map>
#include <vector>

#include "errors.h"
#include "waitable.h"

namespace kernel {
namespace {

// How often a wait on the main thread runs the installed pump.
constexpr DWORD kPumpIntervalMs = 5;
// The most handles one wait takes besides the queue.
constexpr DWORD kMaxWaitHandles = 63;

// Lives by value in a node-based map, so its address survives later insertions and a wait can keep
// a reference to it without holding the lock.
struct Queue {
    std::deque<MSG> messages;
    // Only the owning thread waits on its queue; these are its waits.
    WaitList waiters;
};

// Under StateMutex(); leaked so that queue calls still work during static destruction.
std::unordered_map<DWORD, Queue>& queues() {
    static auto* map = new std::unordered_map<DWORD, Queue>;
    return *map;
}

std::atomic<MessagePump> installedPump{nullptr};

// A thread not started through _beginthreadex drops its queue when it exits.
struct QueueOwner {
    // Set by ownQueue(); 0 means this thread has no queue to drop.
    DWORD id = 0;
    ~QueueOwner() {
        if (id) DropQueue(id);
    }
};
thread_local QueueOwner queueOwner;

// Under StateMutex().
Queue& ownQueue() {
    const DWORD id = CurrentThreadId();
    auto [it, created] = queues().try_emplace(id);
    // The main thread does not register, so its queue stays in the map when that thread's
    // thread_locals are destroyed.
    if (created && id != kMainThreadId) queueOwner.id = id;
    return it->second;
}

// WM_QUIT is taken whatever the window filter, as the quit flag is.
bool matches(const MSG& m, HWND window, UINT first, UINT last) {
    if (m.message == WM_QUIT && !m.hwnd) {
    } else if (window == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd) return false;
    } else if (window && m.hwnd != window) {
        return false;
    }
    // Both ends count: first = 0x200 and last = 0x202 accept 0x200 and 0x202 but not 0x203.
    return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

// The queue's part of a wait. Handing the queue's WaitList to WaitExtra ties the wait to the
// wake() of each post; ready() only looks, so the message stays queued for TakeMessage. It refers
// to the queue and must not outlive it.
struct MatchingMessage : WaitExtra {
    const Queue& queue;
    HWND window;
    UINT first, last;
    MatchingMessage(Queue& q, HWND w, UINT f, UINT l)
        : WaitExtra(q.waiters), queue(q), window(w), first(f), last(l) {}
    bool ready() const override {
        return std::any_of(queue.messages.begin(), queue.messages.end(),
                           [&](const MSG& m) { return matches(m, window, first, last); });
    }
};

// Loads the pointer once, so a SetMessagePump(nullptr) on another thread cannot null it between
// the test and the caller's use.
MessagePump pumpHere() {
    MessagePump pump = installedPump.load();
    return pump && CurrentThreadId() == kMainThreadId ? pump : nullptr;
}

// WaitAny that keeps running the pump on the main thread.
DWORD waitPumping(const std::shared_ptr<Object>* objects, DWORD count, const WaitExtra* extra,
                  DWORD milliseconds) {
    // With no queue in the wait there is nothing to pump for, and it goes straight to WaitAny with
    // the full time.
    MessagePump pump = extra ? pumpHere() : nullptr;
    if (!pump) return WaitAny(objects, count, extra, milliseconds);
    const Clock::time_point start = Clock::now();
    for (;;) {
        // Runs with StateMutex() free: the posting functions lock that non-recursive mutex
        // themselves.
        pump();
        DWORD step = kPumpIntervalMs;
        if (milliseconds != INFINITE) {
            auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            // Counted from the start, so time spent in the pump is included. A limit of 12 ms
            // gives steps of 5, 5 and about 2; a limit already used up gives 0, which still lets
            // WaitAny look once.
            DWORD left = spent.count() >= milliseconds ? 0 : DWORD(milliseconds - spent.count());
            step = std::min(step, left);
        }
        DWORD result = WaitAny(objects, count, extra, step);
        // A step below the interval was all the time the caller had left, so its time-out is
        // final. With exactly 5 ms left the step is a full one, and a further round with 0 ends
        // the wait.
        if (result != WAIT_TIMEOUT || step < kPumpIntervalMs) return result;
    }
}

} // namespace

bool PostToQueue(DWORD threadId, const MSG& message) {
    std::lock_guard lock(StateMutex());
    auto it = queues().find(threadId);
    // Looks up without creating, so posting to an unknown id leaves no stray queue behind.
    if (it == queues().end()) return false;
    it->second.messages.push_back(message);
    it->second.waiters.wake();
    return true;
}

void PostToOwnQueue(const MSG& message) {
    std::lock_guard lock(StateMutex());
    Queue& queue = ownQueue();
    queue.messages.push_back(message);
    queue.waiters.wake();
}

void PostToMainQueue(const MSG& message) {
    std::lock_guard lock(StateMutex());
    // Not ownQueue(): the caller may be another thread, which would then get a queue of its own
    // instead.
    Queue& queue = queues()[kMainThreadId];
    queue.messages.push_back(message);
    queue.waiters.wake();
}

bool TakeMessage(MSG* out, HWND window, UINT first, UINT last, bool remove) {
    std::lock_guard lock(StateMutex());
    // Creates the queue even when nothing is found, so a thread's first peek is enough to let
    // others post to it.
    std::deque<MSG>& messages = ownQueue().messages;
    // Takes the oldest match; messages that the filter passes over keep their place and order.
    auto it = std::find_if(messages.begin(), messages.end(),
                           [&](const MSG& m) { return matches(m, window, first, last); });
    if (it == messages.end()) return false;
    *out = *it;
    if (remove) messages.erase(it);
    return true;
}

bool WaitForMessage(HWND window, UINT first, UINT last, DWORD milliseconds) {
    Queue* queue;
    {
        std::lock_guard lock(StateMutex());
        queue = &ownQueue();
    }
    // Only this thread drops its own queue, so the reference stays valid while it waits.
    MatchingMessage extra(*queue, window, first, last);
    // With no objects in the list, the message condition itself has index 0.
    return waitPumping(nullptr, 0, &extra, milliseconds) == WAIT_OBJECT_0;
}

void SetMessagePump(MessagePump pump) {
    installedPump.store(pump);
}

void DropWindowMessages(HWND window) {
    std::lock_guard lock(StateMutex());
    auto it = queues().find(kMainThreadId);
    if (it == queues().end()) return;
    std::erase_if(it->second.messages, [window](const MSG& m) { return m.hwnd == window; });
}

void DropQueue(DWORD threadId) {
    std::lock_guard lock(StateMutex());
    // Ends the life of the Queue, so no wait may still refer to it. An id without a queue is
    // ignored, which makes a second drop harmless.
    queues().erase(threadId);
}

} // namespace kernel

BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{nullptr, message, wParam, lParam, timeGetTime(), {0, 0}};
    if (!kernel::PostToQueue(threadId, m))
        return kernel::Fail("PostThreadMessageW", "queue", ERROR_INVALID_THREAD_ID, FALSE);
    return TRUE;
}

BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT removal) {
    if (!message) return kernel::Fail("PeekMessageW", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    if (kernel::MessagePump pump = kernel::pumpHere()) pump();
    return kernel::TakeMessage(message, window, first, last, removal & PM_REMOVE) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
    if (!message) return kernel::Fail("GetMessageW", "arguments", ERROR_INVALID_PARAMETER, -1);
    // The wait removes nothing, so each wake goes back to TakeMessage, and a wake without a match
    // just waits again.
    while (!kernel::TakeMessage(message, window, first, last, true))
        kernel::WaitForMessage(window, first, last, INFINITE);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                       DWORD milliseconds, DWORD wakeMask) {
    if (count > kernel::kMaxWaitHandles || (count && !handles))
        return kernel::Fail("MsgWaitForMultipleObjects", "arguments", ERROR_INVALID_PARAMETER,
                            WAIT_FAILED);
    if (waitAll)
        return kernel::Fail("MsgWaitForMultipleObjects", "wait for all", ERROR_NOT_SUPPORTED,
                            WAIT_FAILED);
    // Holds a reference to each object for the whole wait, so closing a handle on another thread
    // does not destroy the object under it.
    std::vector<std::shared_ptr<kernel::Object>> objects(count);
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = kernel::Lookup(handles[i]);
        if (!objects[i])
            return kernel::Fail("MsgWaitForMultipleObjects", "lookup", ERROR_INVALID_HANDLE,
                                WAIT_FAILED);
    }
    kernel::Queue* queue;
    {
        std::lock_guard lock(kernel::StateMutex());
        queue = &kernel::ownQueue();
    }
    // Null and 0, 0 match every message. The bits of wakeMask are not told apart: non-zero adds
    // the queue to the wait, zero leaves it out.
    kernel::MatchingMessage anyMessage(*queue, nullptr, 0, 0);
    return kernel::waitPumping(objects.data(), count, wakeMask ? &anyMessage : nullptr,
                               milliseconds);
}
