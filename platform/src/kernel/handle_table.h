// Kernel handles: small tagged entries in one process-wide table, never raw file descriptors.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace kernel {

// One blocked wait; its thread sleeps on `woken` with StateMutex().
struct Waiter {
    std::condition_variable woken;
};

// The waits blocked on one object or queue, under StateMutex(). Waking them all lets each check
// again: the first to take an auto-reset state wins and the others sleep on.
class WaitList {
public:
    void add(Waiter& waiter) { waiters.push_back(&waiter); }
    void remove(Waiter& waiter) { std::erase(waiters, &waiter); }
    void wake() const {
        for (Waiter* waiter : waiters)
            waiter->woken.notify_one();
    }

private:
    std::vector<Waiter*> waiters;
};

// Base of everything a HANDLE can name. Waitable objects override signaled(), read under
// StateMutex(); whoever changes such state wakes `waiters`.
struct Object {
    virtual ~Object() = default;
    virtual bool signaled() const { return false; }
    // Called under StateMutex() when a wait on this object succeeds (auto-reset objects reset).
    virtual void acquired() {}
    WaitList waiters;
};

HANDLE Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HANDLE handle);
// Removes the entry; the object dies when its last user lets go of it.
std::shared_ptr<Object> Remove(HANDLE handle);

template <class T> std::shared_ptr<T> LookupAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Lookup(handle));
}

// The one lock behind every waitable object's state and every wait list.
std::mutex& StateMutex();

} // namespace kernel
