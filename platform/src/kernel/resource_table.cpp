// The resource lookup: the table the build links into the program, the tests' stand-ins, and
// the Windows calls over both.
#include "resource_table.h"

#include <windows.h>

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "errors.h"
#include "platform_test.h"

// One entry per resource, laid out by the generated assembly of each executable.
struct ResourceEntry {
    uint32_t type;
    uint32_t id;
    const unsigned char* data;
    uint64_t size;
};

// Defined by the linker when some object of the program has the section; weak otherwise.
extern "C" const ResourceEntry __start_karvelle_res[] __attribute__((weak));
// The linker creates these two names for a section whose name is a valid C identifier. Declared as
// arrays, they stand for the section's start and end addresses, so the entries form a half-open
// range.
extern "C" const ResourceEntry __stop_karvelle_res[] __attribute__((weak));

namespace kernel {
namespace {

using Key = std::pair<uint32_t, uint32_t>;

struct Registry {
    std::mutex mutex;
    std::map<Key, ResourceBlob> standIns; // data null: hidden
    std::deque<ResourceBlob> handedOut;   // what HRSRC values point at, never moved
};

Registry& registry() {
    // Never deleted, so lookups made by static destructors at exit still find a live registry.
    static auto* r = new Registry();
    return *r;
}

bool findLinked(uint32_t type, uint32_t id, ResourceBlob* out) {
    const ResourceEntry* first = __start_karvelle_res;
    const ResourceEntry* last = __stop_karvelle_res;
    // An undefined weak symbol has a null address, which is how a program without resources
    // arrives here.
    if (!first || !last) return false;
    for (const ResourceEntry* e = first; e < last; ++e) {
        if (e->type != type || e->id != id) continue;
        *out = ResourceBlob{e->data, size_t(e->size)};
        return true;
    }
    return false;
}

} // namespace

bool FindResourceBlob(uint32_t type, uint32_t id, ResourceBlob* out) {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (auto it = r.standIns.find({type, id}); it != r.standIns.end()) {
            *out = it->second;
            return out->data != nullptr;
        }
    }
    return findLinked(type, id, out);
}

} // namespace kernel

void PlatformTest::SetResource(UINT type, UINT id, const void* data, size_t size) {
    kernel::Registry& r = kernel::registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Only the pointer is stored, so the caller's bytes must outlive every use of the resource.
    // Null data hides a linked resource.
    r.standIns[{type, id}] =
        kernel::ResourceBlob{static_cast<const unsigned char*>(data), data ? size : 0};
}

void PlatformTest::ResetResources() {
    kernel::Registry& r = kernel::registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // handedOut stays, because HRSRC values given out earlier still point into it.
    r.standIns.clear();
}

HRSRC WINAPI FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    // Only integer names and types are supported; a string pointer would be cut to a meaningless
    // number by the casts below.
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type))
        return kernel::Fail("FindResourceW", "arguments", ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    kernel::ResourceBlob blob;
    if (!kernel::FindResourceBlob(uint32_t(ULONG_PTR(type)), uint32_t(ULONG_PTR(name)), &blob))
        return kernel::Fail("FindResourceW", "lookup", ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    kernel::Registry& r = kernel::registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Repeated lookups of the same bytes return the same handle, and the list grows only with
    // distinct blobs.
    for (kernel::ResourceBlob& known : r.handedOut)
        if (known.data == blob.data && known.size == blob.size)
            return reinterpret_cast<HRSRC>(&known);
    r.handedOut.push_back(blob);
    return reinterpret_cast<HRSRC>(&r.handedOut.back());
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
    if (!resource) return kernel::Fail("LoadResource", "arguments", ERROR_INVALID_HANDLE, nullptr);
    // The HGLOBAL is the data pointer itself, so LockResource can return it unchanged and there is
    // nothing to free.
    return const_cast<unsigned char*>(reinterpret_cast<kernel::ResourceBlob*>(resource)->data);
}

LPVOID WINAPI LockResource(HGLOBAL loaded) {
    return loaded;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
    if (!resource) return kernel::Fail("SizeofResource", "arguments", ERROR_INVALID_HANDLE, 0);
    return DWORD(reinterpret_cast<kernel::ResourceBlob*>(resource)->size);
}
