// Threads over pthreads: a trampoline records the exit code and signals the thread's end.
#include "thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <process.h>
#include <unistd.h>

#include "errors.h"
#include "message_queue.h"

namespace kernel {
namespace {

// Starts at 2, as 1 belongs to the main thread. Both _beginthreadex and CurrentThreadId draw from
// it.
std::atomic<DWORD> nextThreadId{kMainThreadId + 1};

// Zero means that this thread has no id yet.
thread_local DWORD currentId = 0;
// Carries the code from a normal return or from _endthreadex to EndOfThread's destructor.
thread_local DWORD pendingExitCode = 0;

// The shared pointer keeps the Thread alive while its body runs, even if every handle is closed.
struct StartBlock {
    std::shared_ptr<Thread> self;
    unsigned(__stdcall* entry)(void*);
    void* argument;
};

// Runs on every way out of the body, _endthreadex included.
struct EndOfThread {
    Thread& thread;
    ~EndOfThread() {
        DropQueue(thread.id);
        // Code and flag change under one lock, so GetExitCodeThread can't see an ended thread with
        // a stale code.
        std::lock_guard lock(StateMutex());
        thread.exitCode = pendingExitCode;
        thread.ended = true;
        thread.waiters.wake();
    }
};

void* trampoline(void* raw) {
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(raw));
    currentId = start->self->id;
    // Declared after start, so it is destroyed first, while start still keeps the Thread it refers
    // to alive.
    EndOfThread end{*start->self};
    pendingExitCode = start->entry(start->argument);
    return nullptr;
}

} // namespace

Thread::~Thread() {
    // Without a successful pthread_create there is no pthread to join or detach.
    if (!started) return;
    if (pthread_equal(thread, pthread_self()))
        pthread_detach(thread);
    else
        pthread_join(thread, nullptr);
}

DWORD CurrentThreadId() {
    // A thread not started by _beginthreadex gets its id on its first call here; the main thread
    // is known by its tid being the process id.
    if (currentId == 0) currentId = ::gettid() == ::getpid() ? kMainThreadId : nextThreadId++;
    return currentId;
}

} // namespace kernel

uintptr_t __cdecl _beginthreadex(void*, unsigned stackSize, unsigned(__stdcall* entry)(void*),
                                 void* argument, unsigned flags, unsigned* threadId) {
    if (!entry || flags != 0) {
        errno = EINVAL;
        return kernel::Fail("_beginthreadex", "arguments", ERROR_INVALID_PARAMETER, 0);
    }
    auto thread = std::make_shared<kernel::Thread>();
    thread->id = kernel::nextThreadId++;
    // Stored before the thread exists, so the new body can already read it; a failed start resets
    // it to 0.
    if (threadId) *threadId = thread->id;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Zero keeps the default size. Smaller values are raised to the minimum, which
    // pthread_attr_setstacksize would otherwise reject.
    if (stackSize)
        pthread_attr_setstacksize(&attributes, std::max<size_t>(stackSize, PTHREAD_STACK_MIN));
    // The trampoline owns this block once pthread_create succeeds; on failure it is deleted here.
    auto* start = new kernel::StartBlock{thread, entry, argument};
    int err = pthread_create(&thread->thread, &attributes, kernel::trampoline, start);
    pthread_attr_destroy(&attributes);
    if (err != 0) {
        delete start;
        if (threadId) *threadId = 0;
        errno = err;
        return kernel::FailErrno("_beginthreadex", "pthread_create", err, 0);
    }
    // The local reference is still held, so even a thread that has already finished can't have its
    // destructor run before this is set.
    thread->started = true;
    return reinterpret_cast<uintptr_t>(kernel::Insert(std::move(thread)));
}

void __cdecl _endthreadex(unsigned exitCode) {
    kernel::pendingExitCode = exitCode;
    // With glibc this unwinds the stack, so EndOfThread still runs and publishes the code.
    pthread_exit(nullptr);
}

DWORD WINAPI GetCurrentThreadId(void) {
    return kernel::CurrentThreadId();
}

// A thread that really returns STILL_ACTIVE (259) can't be told from a running one by this call.
BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = kernel::LookupAs<kernel::Thread>(handle);
    if (!thread || !exitCode)
        return kernel::Fail("GetExitCodeThread", "lookup",
                            thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE, FALSE);
    std::lock_guard lock(kernel::StateMutex());
    *exitCode = thread->ended ? thread->exitCode : STILL_ACTIVE;
    return TRUE;
}

// The priority is accepted and ignored; only the handle is checked.
BOOL WINAPI SetThreadPriority(HANDLE handle, int) {
    if (!kernel::LookupAs<kernel::Thread>(handle))
        return kernel::Fail("SetThreadPriority", "lookup", ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}
