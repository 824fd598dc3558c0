// VirtualAlloc and VirtualFree over mmap: reservations are PROT_NONE mappings trimmed to a 64 KiB
// boundary, commit opens pages read-write, decommit drops them; each reservation's length is kept
// so that MEM_RELEASE can unmap all of it.
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <windows.h>

#include "errors.h"

#if KARVELLE_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr uintptr_t kPageBytes = 4096;
constexpr uintptr_t kGranularity = 65536;
// Larger requests cannot be rounded and padded without overflow.
constexpr SIZE_T kMaxReservation = SIZE_T(1) << 46;

uintptr_t roundUp(uintptr_t v, uintptr_t unit) {
    return (v + unit - 1) & ~(unit - 1);
}
uintptr_t roundDown(uintptr_t v, uintptr_t unit) {
    return v & ~(unit - 1);
}

struct Reservations {
    std::mutex lock;
    std::map<uintptr_t, uintptr_t> lengths; // base -> length in bytes
};

Reservations& reservations() {
    static auto* table = new Reservations; // outlives every static destructor that may free
    return *table;
}

// The reservation holding [begin, end), or lengths.end(). Caller holds the lock.
std::map<uintptr_t, uintptr_t>::iterator findRange(Reservations& r, uintptr_t begin,
                                                   uintptr_t end) {
    auto it = r.lengths.upper_bound(begin);
    if (it == r.lengths.begin()) return r.lengths.end();
    --it;
    if (end > it->first + it->second || end < begin) return r.lengths.end();
    return it;
}

LPVOID reserve(SIZE_T size) {
    if (size > kMaxReservation)
        return kernel::Fail("VirtualAlloc", "reserve", ERROR_NOT_ENOUGH_MEMORY, nullptr);
    uintptr_t length = roundUp(size, kPageBytes);
    void* raw = mmap(nullptr, length + kGranularity, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return kernel::FailErrno("VirtualAlloc", "mmap", errno, nullptr);
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t base = roundUp(start, kGranularity);
    if (base > start) munmap(raw, base - start);
    uintptr_t tail = start + length + kGranularity - (base + length);
    if (tail) munmap(reinterpret_cast<void*>(base + length), tail);
    Reservations& r = reservations();
    {
        std::lock_guard<std::mutex> hold(r.lock);
        r.lengths[base] = length;
    }
#if KARVELLE_ASAN
    // Objects in these pages may hold the only pointer to a malloc block.
    __lsan_register_root_region(reinterpret_cast<void*>(base), length);
#endif
    return reinterpret_cast<LPVOID>(base);
}

bool commit(uintptr_t begin, uintptr_t end) {
    if (mprotect(reinterpret_cast<void*>(begin), end - begin, PROT_READ | PROT_WRITE) != 0)
        return kernel::FailErrno("VirtualAlloc", "mprotect", errno, false);
    return true;
}

// The page range [begin, end) of a committing or decommitting call, checked against the table.
bool pageRange(const char* api, LPVOID address, SIZE_T size, uintptr_t* begin, uintptr_t* end) {
    uintptr_t a = reinterpret_cast<uintptr_t>(address);
    Reservations& r = reservations();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = findRange(r, a, a + 1);
    if (!address || it == r.lengths.end() || size > it->second)
        return kernel::Fail(api, "range", ERROR_INVALID_ADDRESS, false);
    *begin = roundDown(a, kPageBytes);
    // Size 0 runs to the end of the reservation.
    *end = size ? roundUp(a + size, kPageBytes) : it->first + it->second;
    if (*end > it->first + it->second)
        return kernel::Fail(api, "range", ERROR_INVALID_ADDRESS, false);
    return true;
}

BOOL release(LPVOID address, SIZE_T size) {
    if (size != 0) return kernel::Fail("VirtualFree", "release", ERROR_INVALID_PARAMETER, FALSE);
    uintptr_t base = reinterpret_cast<uintptr_t>(address);
    uintptr_t length = 0;
    {
        Reservations& r = reservations();
        std::lock_guard<std::mutex> hold(r.lock);
        auto it = r.lengths.find(base);
        if (it == r.lengths.end())
            return kernel::Fail("VirtualFree", "release", ERROR_INVALID_ADDRESS, FALSE);
        length = it->second;
        r.lengths.erase(it);
    }
#if KARVELLE_ASAN
    __lsan_unregister_root_region(address, length);
#endif
    if (munmap(address, length) != 0)
        return kernel::FailErrno("VirtualFree", "munmap", errno, FALSE);
    return TRUE;
}

} // namespace

LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    if (protect != PAGE_READWRITE || size == 0)
        return kernel::Fail("VirtualAlloc", "arguments", ERROR_INVALID_PARAMETER, nullptr);
    if (allocationType == MEM_RESERVE || allocationType == (MEM_RESERVE | MEM_COMMIT)) {
        if (address)
            return kernel::Fail("VirtualAlloc", "fixed address", ERROR_INVALID_PARAMETER, nullptr);
        LPVOID base = reserve(size);
        if (!base || allocationType == MEM_RESERVE) return base;
        uintptr_t begin = reinterpret_cast<uintptr_t>(base);
        if (commit(begin, roundUp(begin + size, kPageBytes))) return base;
        DWORD code = GetLastError();
        VirtualFree(base, 0, MEM_RELEASE);
        SetLastError(code);
        return nullptr;
    }
    if (allocationType != MEM_COMMIT)
        return kernel::Fail("VirtualAlloc", "type", ERROR_INVALID_PARAMETER, nullptr);
    uintptr_t begin = 0, end = 0;
    if (!pageRange("VirtualAlloc", address, size, &begin, &end) || !commit(begin, end))
        return nullptr;
    return reinterpret_cast<LPVOID>(begin);
}

BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (freeType == MEM_RELEASE) return release(address, size);
    if (freeType != MEM_DECOMMIT)
        return kernel::Fail("VirtualFree", "type", ERROR_INVALID_PARAMETER, FALSE);
    uintptr_t begin = 0, end = 0;
    if (!pageRange("VirtualFree", address, size, &begin, &end)) return FALSE;
    void* p = reinterpret_cast<void*>(begin);
    // Dropped pages read as zero when committed again.
    if (madvise(p, end - begin, MADV_DONTNEED) != 0 || mprotect(p, end - begin, PROT_NONE) != 0)
        return kernel::FailErrno("VirtualFree", "decommit", errno, FALSE);
    return TRUE;
}
