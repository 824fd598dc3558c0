/*
 * Starts a thread and hands it work as object addresses in its Win32 message queue. Start blocks
 * on an event that entry sets once the queue exists, then destroys the event while entry goes on
 * to Run. PostParam sends WM_APP with the message object's address, and ReceiveMessages, called on
 * the receiving thread, turns that back into an Invoke. WaitForMessageOrObject lets a thread sleep
 * until a message or a waitable needs it.
 */
#include "Thread.h"

#include <cstdio>
#include <new>
#include <process.h>

#include "ErrorCallback.h"

namespace Vesk {

Thread::Thread(int32_t priority) : priority(priority) {}

Thread::~Thread() {
    if (handle) {
        DWORD code = 0;
        if (!GetExitCodeThread(handle, &code))
            ReportLastError();
        else if (code == STILL_ACTIVE)
            std::fprintf(stderr, "Vesk::Thread: thread %u still running at destruction; detached\n",
                         unsigned(threadId));
        // Closing the handle does not stop the thread; it only gives up this object's reference to
        // it.
        if (!CloseHandle(handle)) ReportLastError();
    }
    destroyStartEvent();
}

bool Thread::Start() {
    if (handle) return false;
    startEvent = new (startEventRoom) Event(true, false);
    // Without its start event the new thread could not say when its queue exists.
    if (!startEvent->GetHandle()) {
        destroyStartEvent();
        return false;
    }
    // The id is stored before the thread runs, so its own messages may be posted at once.
    uintptr_t thread = _beginthreadex(nullptr, 0, entry, this, 0, &threadId);
    if (!thread) {
        ReportLastError();
        destroyStartEvent();
        return false;
    }
    handle = reinterpret_cast<HANDLE>(thread);
    startEvent->Wait(INFINITE);
    destroyStartEvent();
    if (priority != 0 && !SetThreadPriority(handle, priority)) ReportLastError();
    return true;
}

void Thread::destroyStartEvent() {
    if (!startEvent) return;
    startEvent->~Event();
    startEvent = nullptr;
}

unsigned __stdcall Thread::entry(void* self) {
    auto* thread = static_cast<Thread*>(self);
    if (Event* started = thread->startEvent) {
        // Makes this thread's queue before the starter may post to it.
        MSG m;
        PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        // The starter destroys the event once this wakes it, so started must not be touched
        // afterwards.
        if (!SetEvent(started->GetHandle())) ReportLastError();
    }
    uint32_t result = thread->Run();
    _endthreadex(result);
}

bool Thread::ReceiveMessages() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) return false;
        if (m.message == WM_APP) reinterpret_cast<MessageBase*>(m.wParam)->Invoke(m.lParam);
    }
    return true;
}

void Thread::MessageBase::PostParam(LPARAM lParam) {
    PostThreadMessageW(destination->threadId, WM_APP, reinterpret_cast<WPARAM>(this), lParam);
}

// Wakes only for input that arrived since the queue was last examined, so drain it with
// ReceiveMessages before waiting again.
int WaitForMessageOrObject(Waitable& waitable) {
    HANDLE h = waitable.GetHandle();
    DWORD result = MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_ALLINPUT);
    if (result == WAIT_OBJECT_0) return 0;
    if (result == WAIT_OBJECT_0 + 1) return 1;
    if (result == WAIT_FAILED) ReportLastError();
    return -1;
}

} // namespace Vesk
