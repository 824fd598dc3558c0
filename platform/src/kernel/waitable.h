// Events, waitable timers and the wait that every blocking kernel call is built on.
#pragma once

#include <chrono>
#include <memory>

#include "handle_table.h"

namespace kernel {

using Clock = std::chrono::steady_clock;

struct Event : Object {
    bool manualReset = true;
    bool state = false;
    bool signaled() const override { return state; }
    void acquired() override {
        if (!manualReset) state = false;
    }
};

// Signalled from its due time until it is set again (or, auto-reset, until a wait takes it).
struct Timer : Object {
    bool manualReset = true;
    bool armed = false;
    Clock::time_point due;
    bool signaled() const override { return armed && Clock::now() >= due; }
    void acquired() override {
        if (!manualReset) armed = false;
    }
};

// Another process, through a pidfd. Nothing wakes its waits when it ends, so they look again
// every kProcessPollInterval.
struct Process : Object {
    int pid = 0;
    int pidfd = -1;
    ~Process() override;
    // True once the process has ended, a zombie included.
    bool signaled() const override;
};

constexpr Clock::duration kProcessPollInterval = std::chrono::milliseconds(5);

// What a wait may also be woken by besides its objects; `ready` is read under StateMutex(), and
// whoever may turn it true wakes `waiters`.
struct WaitExtra {
    explicit WaitExtra(WaitList& list) : waiters(list) {}
    virtual ~WaitExtra() = default;
    virtual bool ready() const = 0;
    WaitList& waiters;
};

// Waits, on the monotonic clock, until one of the objects is signalled (the lowest index wins)
// or `extra` is ready. Returns WAIT_OBJECT_0 + index, WAIT_OBJECT_0 + count for `extra`, or
// WAIT_TIMEOUT. The objects are held by the caller for the whole wait.
DWORD WaitAny(const std::shared_ptr<Object>* objects, DWORD count, const WaitExtra* extra,
              DWORD milliseconds);

// How often the calling thread's waits have woken from their sleep, whatever woke them.
uint64_t WakeupsOnThisThread();

} // namespace kernel
