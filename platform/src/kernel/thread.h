// The thread kind of kernel handle and the layer's thread ids.
#pragma once

#include <pthread.h>

#include "handle_table.h"

namespace kernel {

// The main thread's id: the thread whose Linux tid is the process id.
constexpr DWORD kMainThreadId = 1;

// Signalled once the thread body has finished. The last reference joins the pthread, or
// detaches it when that reference is dropped on the thread itself.
struct Thread : Object {
    pthread_t thread{};
    DWORD id = 0;
    bool started = false;
    bool ended = false; // under StateMutex()
    DWORD exitCode = 0; // under StateMutex(), valid once ended
    ~Thread() override;
    bool signaled() const override { return ended; }
};

} // namespace kernel
