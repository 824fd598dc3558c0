#include "ResourceInStream.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/CriticalSectionLock.h"
#include "framework/core/NormalStaticAllocator.h"
#include "framework/core/PoolObjAllocator.h"

namespace Vesk {

namespace {

struct Resource {
    const void* data;
    uint32_t size;
};

// A tree map's node: its links and colour, then the value.
template <class Value> constexpr size_t kTreeNodeBytes = sizeof(std::_Rb_tree_node<Value>);

using IdValue = std::pair<const int32_t, Resource>;
using NameValue = std::pair<const std::wstring, Resource>;
// Nodes come from locked pools on the plain heap, sized for them.
using IdPool = SafePoolObjAllocator<kTreeNodeBytes<IdValue>, 32, NormalStaticAllocator>;
using NamePool = SafePoolObjAllocator<kTreeNodeBytes<NameValue>, 32, NormalStaticAllocator>;
using IdMap = std::map<int32_t, Resource, std::less<int32_t>, AllocatorForSTL<IdValue, IdPool>>;
using NameMap =
    std::map<std::wstring, Resource, std::less<std::wstring>, AllocatorForSTL<NameValue, NamePool>>;
static_assert(kTreeNodeBytes<IdValue> <= IdPool::kSlotBytes);

class CacheLock {
public:
    CacheLock() { InitializeCriticalSectionAndSpinCount(&section, 1500); }
    ~CacheLock() { DeleteCriticalSection(&section); }
    CRITICAL_SECTION* get() { return &section; }

private:
    CRITICAL_SECTION section;
};

// Built on the first stream and torn down at exit: the maps first, the lock last. Nothing looks
// resources up by name; the map stays empty.
struct ResourceCache {
    CacheLock lock;
    IdMap ids;
    NameMap names;

    static ResourceCache& Get() {
        static ResourceCache cache;
        return cache;
    }
};

// Only a resource found whole is kept: one that was missing is searched for again next time.
bool lookUp(int id, Resource& out) {
    ResourceCache& cache = ResourceCache::Get();
    CriticalSectionLock hold(cache.lock.get());
    if (auto it = cache.ids.find(id); it != cache.ids.end()) {
        out = it->second;
        return true;
    }
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(self, found) : 0;
    if (!data || size == 0) return false;
    out = Resource{data, size};
    cache.ids.emplace(id, out);
    return true;
}

} // namespace

ResourceInStream::ResourceInStream(int id) {
    Resource found;
    if (!lookUp(id, found)) return;
    data = found.data;
    size = found.size;
}

uint32_t ResourceInStream::Read(void* buffer, uint32_t count) {
    if (!data) return 0;
    uint32_t left = size - position;
    if (count > left) count = left;
    std::memcpy(buffer, static_cast<const char*>(data) + position, count);
    position += count;
    return count;
}

bool ResourceInStream::Seek(int32_t offset, int origin) {
    uint32_t target;
    if (!SeekTarget(position, size, offset, origin, target)) return false;
    position = target;
    return true;
}

} // namespace Vesk
