// A thread with a message queue, driven by message objects posted to it by address.
#pragma once

#include <cstring>

#include "Event.h"
#include "Waitable.h"

namespace Vesk {

// Waiting on a thread waits for its end.
class Thread : public Waitable {
public:
    class MessageBase;
    class Message;
    class FloatMessage;
    template <class T> class PtrMessage;

    // A priority of 0 leaves the system's default.
    explicit Thread(int32_t priority = 0);
    // The owner ends the thread and waits for it first; a thread still running is left to
    // run on, detached, with a line on standard error. That is safe only once its body has
    // begun and touches nothing of this object: until then the new thread reads it to call Run.
    ~Thread() override;

    // False when already started, or when the thread cannot be made (reported). Otherwise
    // returns once the new thread has its message queue, so posting to it at once is safe.
    bool Start();
    DWORD GetThreadId() const { return threadId; }

protected:
    // The thread body; its result is the thread's exit code.
    virtual uint32_t Run() = 0;
    // Runs every queued message in order: WM_APP invokes the message object in wParam, other
    // messages are dropped. False as soon as WM_QUIT is taken (what follows it stays queued).
    bool ReceiveMessages();

private:
    static unsigned __stdcall entry(void* self);
    void destroyStartEvent();

    uint32_t threadId = 0;
    int32_t priority;
    // Exists only during the start handshake.
    Event* startEvent = nullptr;
    alignas(Event) unsigned char startEventRoom[sizeof(Event)];
};

// A message object lives inside the receiving thread's object, is linked to it once, and is
// never allocated or freed per message.
class Thread::MessageBase : public Noncopyable {
public:
    void Link(Thread* destination, void* owner) {
        this->destination = destination;
        this->owner = owner;
    }
    virtual void Invoke(LPARAM lParam) = 0;

protected:
    MessageBase() = default;
    ~MessageBase() = default;

    // The posting result is not tested: the receiver's queue exists once Start has returned.
    void PostParam(LPARAM lParam);
    template <class T> T* Owner() const { return static_cast<T*>(owner); }

    Thread* destination = nullptr;
    void* owner = nullptr;
};

class Thread::Message : public MessageBase {
public:
    void Post() { PostParam(0); }
    void Invoke(LPARAM) final { Execute(); }

protected:
    virtual void Execute() = 0;
};

// The value travels as the f32's bits in the low 32 bits of lParam.
class Thread::FloatMessage : public MessageBase {
public:
    void Post(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        PostParam(LPARAM(bits));
    }
    void Invoke(LPARAM lParam) final {
        uint32_t bits = uint32_t(lParam);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        Execute(value);
    }

protected:
    virtual void Execute(float value) = 0;
};

// Carries the address of a result slot of a caller that waits for the answer.
template <class T> class Thread::PtrMessage : public MessageBase {
public:
    void Post(T* slot) { PostParam(reinterpret_cast<LPARAM>(slot)); }
    void Invoke(LPARAM lParam) final { Execute(reinterpret_cast<T*>(lParam)); }

protected:
    virtual void Execute(T* slot) = 0;
};

// Waits until the waitable is signalled or a message arrives in the calling thread's queue:
// 0 for the object, 1 for a message, -1 otherwise (a failing wait is reported first).
int WaitForMessageOrObject(Waitable& waitable);

} // namespace Vesk
