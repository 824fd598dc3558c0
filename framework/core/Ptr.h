// Counted handles: Ptr (strong), WeakPtr (weak) and Array, and the factories that make their
// blocks.
#pragma once

#include <type_traits>

#include "CounterObj.h"
#include "PoolStaticAllocator.h"
#include "NormalStaticAllocator.h"
#include "TlsfStaticAllocator.h"

namespace Vesk {

template <int N>
using DefaultCounterAllocator =
    std::conditional_t<N == 0, TlsfStaticAllocator, SafeTlsfStaticAllocator>;

// Where MakePtr puts a T's counter block; a type whose blocks belong in a pool specialises it.
template <class T, int N> struct CounterAllocator { using Type = DefaultCounterAllocator<N>; };

template <class T, int N = 0> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Adopts a block fresh from a factory: its strong count is already 1.
    explicit Ptr(CounterObj<T, N>* block)
        : object(block ? block->GetObject() : nullptr), counter(block) {}
    // Adopts an object and its block as they are, without counting.
    Ptr(T* object, CounterObjBase<N>* counter) : object(object), counter(counter) {}

    Ptr(const Ptr& other) : object(other.object), counter(other.counter) { AddRef(); }
    Ptr(Ptr&& other) noexcept : object(other.object), counter(other.counter) {
        other.object = nullptr;
        other.counter = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U, N>& other) : object(other.Get()), counter(other.Counter()) {
        AddRef();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(Ptr<U, N>&& other) noexcept : object(other.Get()), counter(other.Counter()) {
        other.Detach();
    }
    ~Ptr() { release(); }

    // Same block: nothing changes (the source keeps its reference too).
    Ptr& operator=(Ptr&& other) noexcept {
        if (counter == other.counter) return *this;
        release();
        object = other.object;
        counter = other.counter;
        other.object = nullptr;
        other.counter = nullptr;
        return *this;
    }
    Ptr& operator=(const Ptr& other) {
        if (counter == other.counter) return *this;
        release();
        object = other.object;
        counter = other.counter;
        AddRef();
        return *this;
    }
    Ptr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    void Reset() {
        release();
        object = nullptr;
        counter = nullptr;
    }
    void AddRef() {
        if (counter) counter->AddStrong();
    }
    // Empties the handle without releasing: the caller takes over the reference.
    void Detach() {
        object = nullptr;
        counter = nullptr;
    }

    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    CounterObjBase<N>* Counter() const { return counter; }
    explicit operator bool() const { return object || counter; }

    template <class U> Ptr<U, N> StaticCast() const& {
        Ptr<U, N> p(static_cast<U*>(object), counter);
        p.AddRef();
        return p;
    }

private:
    void release() {
        if (counter) counter->ReleaseStrong();
    }

    T* object = nullptr;
    CounterObjBase<N>* counter = nullptr;
};

template <class T, int N> bool operator==(const Ptr<T, N>& a, const Ptr<T, N>& b) {
    return a.Counter() == b.Counter() && a.Get() == b.Get();
}

template <class T, int N = 0> class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(const Ptr<T, N>& strong) : object(strong.Get()), counter(strong.Counter()) {
        if (counter) counter->AddWeak();
    }
    WeakPtr(const WeakPtr& other) : object(other.object), counter(other.counter) {
        if (counter) counter->AddWeak();
    }
    WeakPtr& operator=(WeakPtr other) {
        std::swap(object, other.object);
        std::swap(counter, other.counter);
        return *this;
    }
    ~WeakPtr() {
        if (counter) counter->ReleaseWeak();
    }

    // Empty when the handle is empty or the object is already gone.
    Ptr<T, N> Lock() const {
        if (!counter || !counter->TryAddStrong()) return Ptr<T, N>();
        return Ptr<T, N>(object, counter);
    }

private:
    T* object = nullptr;
    CounterObjBase<N>* counter = nullptr;
};

// Counted array: {first element, block}; the count lives in the block.
template <class T, int N = 0> class Array {
public:
    Array() = default;
    explicit Array(ArrayCounterObj<T, N>* block)
        : first(block ? block->GetObject() : nullptr), block(block) {}
    Array(const Array& other) : first(other.first), block(other.block) {
        if (block) block->AddStrong();
    }
    Array(Array&& other) noexcept : first(other.first), block(other.block) {
        other.first = nullptr;
        other.block = nullptr;
    }
    Array& operator=(Array other) {
        std::swap(first, other.first);
        std::swap(block, other.block);
        return *this;
    }
    ~Array() {
        if (block) block->ReleaseStrong();
    }

    T* Get() const { return first; }
    T& operator[](size_t i) const { return first[i]; }
    uint32_t Count() const { return block ? block->Count() : 0; }
    T* begin() const { return first; }
    T* end() const { return first + Count(); }
    explicit operator bool() const { return first || block; }

private:
    T* first = nullptr;
    ArrayCounterObj<T, N>* block = nullptr;
};

// Makes a block for T from A, constructs T in it and hands it to a new handle. A failed
// allocation gives an empty handle; a throwing constructor frees the block and rethrows.
template <class T, int N = 0, class A = typename CounterAllocator<T, N>::Type, class... Args>
Ptr<T, N> MakePtr(Args&&... args) {
    return Ptr<T, N>(new ObjCounter<T, N, A>(std::forward<Args>(args)...));
}

// COM counters come from the pool that fits them (see PoolStaticAllocator.h).
template <class I, int N = 0, class A = ComCounterAllocator<N>> Ptr<I, N> MakeComPtr(I* object) {
    return Ptr<I, N>(new ComCounter<I, N, A>(object));
}

// Arrays over 4096 bytes bypass the TLSF heap.
constexpr size_t kLargeArrayBytes = 4096;
constexpr bool IsLargeArray(uint32_t count, size_t elementSize) {
    return size_t(count) * elementSize > kLargeArrayBytes;
}

template <class T, int N = 0> Array<T, N> MakeArray(uint32_t count) {
    if (IsLargeArray(count, sizeof(T)))
        return Array<T, N>(ArrayObjCounter<T, N, NormalStaticAllocator>::Create(count));
    return Array<T, N>(ArrayObjCounter<T, N, DefaultCounterAllocator<N>>::Create(count));
}

template <class T, int N = 0> Array<T, N> MakeArray(const T* first, uint32_t count) {
    if (IsLargeArray(count, sizeof(T)))
        return Array<T, N>(ArrayObjCounter<T, N, NormalStaticAllocator>::Create(first, count));
    return Array<T, N>(ArrayObjCounter<T, N, DefaultCounterAllocator<N>>::Create(first, count));
}

} // namespace Vesk
