// Per-thread message queues. The thread-side calls (PostThreadMessageW, PeekMessageW,
// GetMessageW, MsgWaitForMultipleObjects) and the window message pump share them.
#pragma once

#include <windows.h>

#include "thread.h"

namespace kernel {

// The layer's id of the calling thread (kMainThreadId on the main thread), assigned on first use.
DWORD CurrentThreadId();

// Appends to a thread's queue and wakes its waits; false when that thread has no queue (it has
// made no queue call yet, or it has ended).
bool PostToQueue(DWORD threadId, const MSG& message);
// Appends to the calling thread's own queue, which is made if it does not exist yet.
void PostToOwnQueue(const MSG& message);
// The main thread's queue is made on demand, so window events can arrive before its first call.
void PostToMainQueue(const MSG& message);

// The calling thread's queue, created by the first of these calls. A window filter of null takes
// every message, (HWND)-1 only thread messages; first = last = 0 takes every message number.
bool TakeMessage(MSG* out, HWND window, UINT first, UINT last, bool remove);
// Waits until a matching message is queued; false at the time-out.
bool WaitForMessage(HWND window, UINT first, UINT last, DWORD milliseconds);

// Fills the main thread's queue from outside sources (window events). The queue calls run it on
// the main thread before they look at the queue, and their waits there wake every few
// milliseconds to run it again. Null removes it.
using MessagePump = void (*)();
void SetMessagePump(MessagePump pump);

// Removes the main queue's messages for a window (it was destroyed).
void DropWindowMessages(HWND window);

// Discards a thread's queue and everything still in it (at the end of the thread).
void DropQueue(DWORD threadId);

} // namespace kernel
