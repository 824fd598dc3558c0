// Reference counting shared by the Direct3D objects, and a holder for counted interfaces.
#pragma once

#include <d3d9.h>

#include <atomic>
#include <utility>

namespace d3d9 {

// Counts are atomic: a release may come from any thread. Public references are the program's;
// private ones are the device's own (bindings). A resource counts as released by the program
// when its public count reaches 0, and is freed when both have.
template <class Interface> class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown) {
            AddRef();
            *object = static_cast<IUnknown*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ULONG count = ++references;
        if (count == 1) ++privateReferences; // revived: the program holds it again
        return count;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) {
            OnPublicRelease();
            ReleasePrivate();
        }
        return left;
    }
    void AddRefPrivate() { ++privateReferences; }
    void ReleasePrivate() {
        if (--privateReferences == 0) delete this;
    }

protected:
    virtual void OnPublicRelease() {}

private:
    std::atomic<ULONG> references{1};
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
