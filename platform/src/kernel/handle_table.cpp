/*
 * Maps handle values to shared objects through one mutex-guarded vector whose emptied slots are
 * reused. Insert stores a reference and turns its slot index into a handle; Lookup returns a
 * further reference, so an object it found stays alive even if Remove clears the entry meanwhile.
 * Object state has a lock of its own, StateMutex(), apart from the table's.
 */
#include "handle_table.h"

#include <vector>

namespace kernel {
namespace {

// Handle values are multiples of 4 from 4 up, so neither NULL nor INVALID_HANDLE_VALUE is used.
constexpr uintptr_t kStep = 4;

struct Table {
    std::mutex mutex;
    std::vector<std::shared_ptr<Object>> entries;
    std::vector<size_t> freeSlots;
};

// Leaked on purpose: the game's static destructors close handles after ours would have gone.
Table& table() {
    static Table* t = new Table;
    return *t;
}

// Undoes Insert's (slot + 1) * kStep: handle 12 is slot 2.
bool slotOf(HANDLE handle, size_t& slot) {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if (v < kStep || v % kStep != 0) return false;
    slot = v / kStep - 1;
    return true;
}

} // namespace

HANDLE Insert(std::shared_ptr<Object> object) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    size_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        t.entries[slot] = std::move(object);
    } else {
        slot = t.entries.size();
        t.entries.push_back(std::move(object));
    }
    return reinterpret_cast<HANDLE>((slot + 1) * kStep);
}

std::shared_ptr<Object> Lookup(HANDLE handle) {
    Table& t = table();
    size_t slot;
    if (!slotOf(handle, slot)) return nullptr;
    std::lock_guard lock(t.mutex);
    return slot < t.entries.size() ? t.entries[slot] : nullptr;
}

std::shared_ptr<Object> Remove(HANDLE handle) {
    Table& t = table();
    size_t slot;
    if (!slotOf(handle, slot)) return nullptr;
    std::lock_guard lock(t.mutex);
    if (slot >= t.entries.size() || !t.entries[slot]) return nullptr;
    // Moving out nulls the entry, so a second Remove stops above and the slot is listed free just
    // once.
    std::shared_ptr<Object> object = std::move(t.entries[slot]);
    t.freeSlots.push_back(slot);
    return object;
}

std::mutex& StateMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

} // namespace kernel
