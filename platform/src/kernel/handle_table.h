// Kernel handles: small tagged entries in one process-wide table, never raw file descriptors.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace kernel {

// Base of everything a HANDLE can name. Waitable objects override signaled(), read under
// StateMutex(); whoever changes such state notifies StateChanged().
struct Object {
    virtual ~Object() = default;
    virtual bool signaled() const { return false; }
    // Called under StateMutex() when a wait on this object succeeds (auto-reset objects reset).
    virtual void acquired() {}
};

HANDLE Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HANDLE handle);
// Removes the entry; the object dies when its last user lets go of it.
std::shared_ptr<Object> Remove(HANDLE handle);

template <class T> std::shared_ptr<T> LookupAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Lookup(handle));
}

// The one lock and condition behind every waitable object's state.
std::mutex& StateMutex();
std::condition_variable& StateChanged();

} // namespace kernel
