// Events, waitable timers and waits, all under the one kernel state lock; a change wakes only
// the waits on the object that changed.
#include "waitable.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "errors.h"

namespace kernel {
namespace {

// A wait with no nearer deadline still wakes this often, so no time arithmetic overflows.
constexpr Clock::duration kLongestSleep = std::chrono::hours(1);

// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000;

// now + units × 100 ns, saturating at "never".
Clock::time_point after(Clock::time_point now, uint64_t units) {
    // Checking units against room / 100 avoids the product units * 100, which could wrap in 64
    // bits and turn a far-off time into a near one.
    const uint64_t room = uint64_t(Clock::duration::max().count() - now.time_since_epoch().count());
    if (units > room / 100) return Clock::time_point::max();
    return now + std::chrono::nanoseconds(int64_t(units * 100));
}

Clock::time_point dueTimeOf(int64_t due) {
    const Clock::time_point now = Clock::now();
    // A negative due time is a relative delay. Negating it as unsigned stays defined even for the
    // smallest int64_t; -10,000,000 becomes 10,000,000 units, one second from now.
    if (due < 0) return after(now, uint64_t(0) - uint64_t(due));
    const int64_t unixNow = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count() /
                            100;
    // An absolute due time is calendar time, so it is turned here into a distance from the system
    // clock and then into a steady-clock point. Later changes to the system clock therefore do not
    // move an armed timer. A time already past gives now, which signals the timer at once.
    const int64_t ahead = (due - kFileTimeUnixEpoch) - unixNow;
    return ahead <= 0 ? now : after(now, uint64_t(ahead));
}

Clock::time_point nextWake(const std::shared_ptr<Object>* objects, DWORD count,
                           Clock::time_point limit) {
    for (DWORD i = 0; i < count; ++i) {
        auto* timer = dynamic_cast<const Timer*>(objects[i].get());
        // An unarmed timer must not count: its due time may be long past, and the wait would then
        // spin instead of sleeping.
        if (timer && timer->armed) limit = std::min(limit, timer->due);
        if (dynamic_cast<const Process*>(objects[i].get()))
            limit = std::min(limit, Clock::now() + kProcessPollInterval);
    }
    return limit;
}

// Gives null after reporting the failure under the caller's API name, so callers only have to
// return FALSE.
template <class T> std::shared_ptr<T> lookupKind(HANDLE handle, const char* api) {
    auto object = LookupAs<T>(handle);
    if (!object) Fail(api, "lookup", ERROR_INVALID_HANDLE);
    return object;
}

thread_local uint64_t wakeups = 0;

// A wait's entry on the wait lists of everything it waits on, for as long as it sleeps.
struct Registration {
    // The waiter's address sits on the lists while the objects and extra are only borrowed, so all
    // of them must outlive the registration.
    Waiter waiter;
    const std::shared_ptr<Object>* objects;
    DWORD count;
    const WaitExtra* extra;

    // Construction and destruction both change wait lists, so both must happen with StateMutex()
    // held.
    Registration(const std::shared_ptr<Object>* o, DWORD n, const WaitExtra* e)
        : objects(o), count(n), extra(e) {
        for (DWORD i = 0; i < count; ++i)
            objects[i]->waiters.add(waiter);
        if (extra) extra->waiters.add(waiter);
    }
    ~Registration() {
        for (DWORD i = 0; i < count; ++i)
            objects[i]->waiters.remove(waiter);
        if (extra) extra->waiters.remove(waiter);
    }
};

} // namespace

DWORD WaitAny(const std::shared_ptr<Object>* objects, DWORD count, const WaitExtra* extra,
              DWORD milliseconds) {
    const bool forever = milliseconds == INFINITE;
    // The deadline is fixed once, so early wake-ups do not lengthen the wait. INFINITE maps to the
    // clock's maximum, which is never reached.
    const Clock::time_point deadline =
        forever ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(milliseconds);
    // Declared before the registration and so destroyed after it: on every return the lists are
    // cleaned up while the lock is still held.
    std::unique_lock lock(StateMutex());
    // Made on the first sleep, so a wait that finds its object signalled touches no list.
    std::optional<Registration> registration;
    for (;;) {
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->signaled()) {
                // Testing and taking happen under one hold of the lock, so a single set of an
                // auto-reset event satisfies only one wait.
                objects[i]->acquired();
                return WAIT_OBJECT_0 + i;
            }
        }
        if (extra && extra->ready()) return WAIT_OBJECT_0 + count;
        const Clock::time_point now = Clock::now();
        // Time is checked after the objects, so a zero timeout still polls them once and a signal
        // seen at the deadline beats the timeout.
        if (now >= deadline) return WAIT_TIMEOUT;
        // Registering under the same lock hold as the check closes the gap in which a change could
        // be missed; wait_until releases the lock only as it starts to sleep.
        if (!registration) registration.emplace(objects, count, extra);
        // The reason for waking does not matter, since the loop checks everything again. A
        // spurious wake, the hourly cap or a process poll just leads to another round.
        registration->waiter.woken.wait_until(
            lock, nextWake(objects, count, std::min(deadline, now + kLongestSleep)));
        ++wakeups;
    }
}

uint64_t WakeupsOnThisThread() {
    return wakeups;
}

} // namespace kernel

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState,
                           LPCWSTR name) {
    if (name) return kernel::Fail("CreateEventW", "named event", ERROR_NOT_SUPPORTED, nullptr);
    auto event = std::make_shared<kernel::Event>();
    event->manualReset = manualReset != FALSE;
    event->state = initialState != FALSE;
    return kernel::Insert(std::move(event));
}

static BOOL setEventState(HANDLE handle, bool state, const char* api) {
    auto event = kernel::lookupKind<kernel::Event>(handle, api);
    if (!event) return FALSE;
    std::lock_guard lock(kernel::StateMutex());
    event->state = state;
    // Only setting can satisfy a wait, so a reset wakes nobody. With an auto-reset event, the
    // first woken wait to get the lock clears the state and others go back to sleep.
    if (state) event->waiters.wake();
    return TRUE;
}

BOOL WINAPI SetEvent(HANDLE event) {
    return setEventState(event, true, "SetEvent");
}

BOOL WINAPI ResetEvent(HANDLE event) {
    return setEventState(event, false, "ResetEvent");
}

HANDLE WINAPI CreateWaitableTimerW(LPSECURITY_ATTRIBUTES, BOOL manualReset, LPCWSTR name) {
    if (name)
        return kernel::Fail("CreateWaitableTimerW", "named timer", ERROR_NOT_SUPPORTED, nullptr);
    auto timer = std::make_shared<kernel::Timer>();
    timer->manualReset = manualReset != FALSE;
    return kernel::Insert(std::move(timer));
}

BOOL WINAPI SetWaitableTimer(HANDLE handle, const LARGE_INTEGER* dueTime, LONG period,
                             PTIMERAPCROUTINE completion, LPVOID, BOOL) {
    if (!dueTime || period < 0)
        return kernel::Fail("SetWaitableTimer", "arguments", ERROR_INVALID_PARAMETER, FALSE);
    // Only one-shot timers without a completion routine are supported; anything else is refused
    // before the handle is looked up.
    if (period != 0 || completion)
        return kernel::Fail("SetWaitableTimer", "periodic timer", ERROR_NOT_SUPPORTED, FALSE);
    auto timer = kernel::lookupKind<kernel::Timer>(handle, "SetWaitableTimer");
    if (!timer) return FALSE;
    const kernel::Clock::time_point due = kernel::dueTimeOf(dueTime->QuadPart);
    std::lock_guard lock(kernel::StateMutex());
    // Setting an armed timer again replaces its due time, so a signalled timer becomes unsignalled
    // if the new time lies ahead.
    timer->armed = true;
    timer->due = due;
    // Its waiters recompute their wake-up time.
    timer->waiters.wake();
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // This local reference keeps the object alive for the whole wait, even if another thread
    // closes the handle meanwhile.
    std::shared_ptr<kernel::Object> object = kernel::Lookup(handle);
    if (!object)
        return kernel::Fail("WaitForSingleObject", "lookup", ERROR_INVALID_HANDLE, WAIT_FAILED);
    return kernel::WaitAny(&object, 1, nullptr, milliseconds);
}

void WINAPI Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // An INFINITE sleep repeats one-hour steps (3,600,000 ms) without end; any other value runs
    // the body once.
    do {
        const DWORD step = milliseconds == INFINITE ? 3600000u : milliseconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
    } while (milliseconds == INFINITE);
}
