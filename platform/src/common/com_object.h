// The reference counting and QueryInterface of every COM class of the layer: a class names the
// interfaces it is, and the identifiers each answers to, and inherits the three IUnknown methods.
#pragma once

#include <unknwn.h>

#include <atomic>

#include "fail.h"

namespace platform {

// One interface of a class, and the identifiers QueryInterface hands it out for (besides
// IID_IUnknown, which every class answers with its first interface).
template <class Interface, const IID&... ids> struct ComInterface {
    using Type = Interface;
    static void* Find(Interface* self, REFIID riid) {
        return ((riid == ids) || ...) ? self : nullptr;
    }
};

// Counts are atomic: a release may come from any thread.
template <class First, class... Others>
class ComObject : public First::Type, public Others::Type... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return Fail("COM", "QueryInterface", "no result pointer", E_POINTER);
        typename First::Type* first = this;
        *object = riid == IID_IUnknown ? static_cast<IUnknown*>(first) : First::Find(this, riid);
        ((*object = *object ? *object : Others::Find(this, riid)), ...);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ULONG count = ++references;
        if (count == 1) Revived();
        return count;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) Released();
        return left;
    }

protected:
    virtual ~ComObject() = default;

    // The last reference went away; by default the object goes with it.
    virtual void Released() { delete this; }
    // A reference was taken again after the last one went away (only objects that outlive
    // their references, by overriding Released, see this).
    virtual void Revived() {}

private:
    std::atomic<ULONG> references{1};
};

} // namespace platform
