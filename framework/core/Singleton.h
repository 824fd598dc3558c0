// Base of the process-wide objects made on first use and destroyed at exit.
#pragma once

#include <cstring>
#include <new>

#include "Noncopyable.h"

namespace Vesk {

// T derives from Singleton<T> and makes Singleton<T> a friend when its constructor is private.
template <class T> class Singleton : public Noncopyable {
public:
    static T* GetInstance() {
        static Holder holder;
        return holder.Get();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // The storage is zeroed before T is built in it, so fields T leaves alone start at 0.
    struct Holder {
        Holder() {
            std::memset(storage, 0, sizeof storage);
            ::new (static_cast<void*>(storage)) T;
        }
        ~Holder() { Get()->~T(); }
        T* Get() { return std::launder(reinterpret_cast<T*>(storage)); }

        alignas(T) unsigned char storage[sizeof(T)];
    };
};

} // namespace Vesk
