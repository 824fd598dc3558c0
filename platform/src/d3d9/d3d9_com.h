// The bindable Direct3D objects' two reference counts, and the device's holder of them.
#pragma once

#include <d3d9.h>

#include <atomic>
#include <utility>

#include "common/com_object.h"

namespace d3d9 {

// Objects the device binds (textures, vertex buffers). Public references are the program's (the
// base's count); private ones are the device's own (bindings). A resource counts as released by
// the program when its public count reaches 0, and is freed when both have.
template <class Interface>
class Resource : public platform::ComObject<platform::ComInterface<Interface>> {
public:
    void AddRefPrivate() { ++privateReferences; }
    void ReleasePrivate() {
        if (--privateReferences == 0) delete this;
    }

protected:
    virtual void OnPublicRelease() {}

private:
    void Released() override {
        OnPublicRelease();
        ReleasePrivate();
    }
    // The program holds it again (the device handed out a binding).
    void Revived() override { ++privateReferences; }

    // One for all public references together, plus one per binding.
    std::atomic<ULONG> privateReferences{1};
};

// The device's own (private) reference to one of its objects.
template <class T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef& other) : object(other.object) {
        if (object) object->AddRefPrivate();
    }
    ComRef& operator=(ComRef other) {
        std::swap(object, other.object);
        return *this;
    }
    ~ComRef() {
        if (object) object->ReleasePrivate();
    }
    static ComRef Of(T* object) {
        ComRef ref;
        ref.object = object;
        if (object) object->AddRefPrivate();
        return ref;
    }
    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

} // namespace d3d9
