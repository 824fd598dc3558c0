// Reference counting shared by the Direct3D objects, and a holder for counted interfaces.
#pragma once

#include <d3d9.h>

#include <atomic>
#include <utility>

namespace d3d9 {

// Counts are atomic: a release may come from any thread.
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
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references{1};
};

// Holds one reference to a COM object.
template <class T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef& other) : object(other.object) {
        if (object) object->AddRef();
    }
    ComRef& operator=(ComRef other) {
        std::swap(object, other.object);
        return *this;
    }
    ~ComRef() {
        if (object) object->Release();
    }
    // Takes a new reference on the object.
    static ComRef AddRefOf(T* object) {
        ComRef ref;
        ref.object = object;
        if (object) object->AddRef();
        return ref;
    }
    T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

} // namespace d3d9
