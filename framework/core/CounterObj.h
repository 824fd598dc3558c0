// Counter blocks: one allocation holding a strong count, a weak count and the object it counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "Noncopyable.h"

namespace Vesk {

// N = 0: plain counts (main thread only); N = 1: interlocked counts, the block may die on any
// thread.
template <int N> class CounterObjBase : public Noncopyable {
public:
    CounterObjBase() {
        if constexpr (N == 1) {
            std::atomic_ref<uint32_t>(strong).exchange(1);
            std::atomic_ref<uint32_t>(weak).exchange(1);
        }
    }
    virtual ~CounterObjBase() = default;
    // Strong reached 0: destroy the object, keep the block.
    virtual void DestroyObject() = 0;
    // Weak reached 0: give the block back.
    virtual void DeleteSelf() = 0;

    void AddStrong() { add(strong, 1); }
    void AddWeak() { add(weak, 1); }

    void ReleaseStrong() {
        if (add(strong, -1) != 0) return;
        DestroyObject();
        ReleaseWeak();
    }
    void ReleaseWeak() {
        if (add(weak, -1) == 0) DeleteSelf();
    }
    // Raises the strong count unless it is already 0; false when the object is gone.
    bool TryAddStrong() {
        if constexpr (N == 0) {
            if (strong == 0) return false;
            ++strong;
            return true;
        } else {
            std::atomic_ref<uint32_t> s(strong);
            uint32_t old = s.load();
            while (old != 0 && !s.compare_exchange_weak(old, old + 1)) {
            }
            return old != 0;
        }
    }

    uint32_t StrongCount() const { return load(strong); }
    uint32_t WeakCount() const { return load(weak); }

private:
    // Returns the new value.
    static uint32_t add(uint32_t& count, int delta) {
        if constexpr (N == 0)
            return count += uint32_t(delta);
        else
            return std::atomic_ref<uint32_t>(count).fetch_add(uint32_t(delta)) + uint32_t(delta);
    }
    static uint32_t load(const uint32_t& count) {
        if constexpr (N == 0)
            return count;
        else
            return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(count)).load();
    }

    uint32_t strong = 1;
    uint32_t weak = 1;
};

template <class T, int N> class CounterObj : public CounterObjBase<N> {
public:
    virtual T* GetObject() = 0;
};

// Block memory comes from A and goes back to it.
template <class T, int N, class A> class AllocatorCounterObj : public CounterObj<T, N> {
public:
    static void* operator new(size_t size) noexcept { return A::Allocate(size); }
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) { A::Free(p); }
    static void operator delete(void*, void*) {}
};

// The object itself, stored in place after the counts.
template <class T, int N, class A> class ObjCounter final : public AllocatorCounterObj<T, N, A> {
public:
    template <class... Args> explicit ObjCounter(Args&&... args) {
        ::new (static_cast<void*>(storage)) T(std::forward<Args>(args)...);
    }
    // Runs T's own destructor, virtual or not.
    void DestroyObject() override { GetObject()->~T(); }
    void DeleteSelf() override { delete this; }
    T* GetObject() override { return std::launder(reinterpret_cast<T*>(storage)); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
};

// Owns one COM interface pointer; the last strong release calls Release on it.
template <class I, int N, class A> class ComCounter final : public AllocatorCounterObj<I, N, A> {
public:
    explicit ComCounter(I* object) : object(object) {}
    void DestroyObject() override {
        if (object) object->Release();
    }
    void DeleteSelf() override { delete this; }
    I* GetObject() override { return object; }

private:
    I* object;
};

template <class T, int N> class ArrayCounterObj : public CounterObj<T, N> {
public:
    uint32_t Count() const { return count; }

protected:
    explicit ArrayCounterObj(uint32_t count) : count(count) {}
    uint32_t count;
};

// A header and its elements in one block from A.
template <class T, int N, class A> class ArrayObjCounter final : public ArrayCounterObj<T, N> {
public:
    // Numbers start at 0, handles empty; null when the allocation fails.
    static ArrayObjCounter* Create(uint32_t count) {
        ArrayObjCounter* block = allocate(count);
        if (block)
            for (uint32_t i = 0; i < count; ++i)
                ::new (block->Element(i)) T();
        return block;
    }
    // Copies count elements from first (handles copied with their counts raised).
    static ArrayObjCounter* Create(const T* first, uint32_t count) {
        ArrayObjCounter* block = allocate(count);
        if (block)
            for (uint32_t i = 0; i < count; ++i)
                ::new (block->Element(i)) T(first[i]);
        return block;
    }

    void DestroyObject() override {
        for (uint32_t i = this->count; i-- > 0;)
            Element(i)->~T();
    }
    void DeleteSelf() override {
        this->~ArrayObjCounter();
        A::Free(this);
    }
    T* GetObject() override { return Element(0); }

private:
    static constexpr size_t kElementsOffset =
        (sizeof(ArrayCounterObj<T, N>) + alignof(T) - 1) / alignof(T) * alignof(T);

    explicit ArrayObjCounter(uint32_t count) : ArrayCounterObj<T, N>(count) {}
    static ArrayObjCounter* allocate(uint32_t count) {
        static_assert(sizeof(ArrayObjCounter) == sizeof(ArrayCounterObj<T, N>));
        void* p = A::Allocate(kElementsOffset + size_t(count) * sizeof(T));
        return p ? ::new (p) ArrayObjCounter(count) : nullptr;
    }
    T* Element(uint32_t i) {
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(this) + kElementsOffset) + i;
    }
};

} // namespace Vesk
