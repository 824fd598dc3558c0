#include "resource_table.h"

// One entry per resource, laid out by the generated assembly of each executable.
struct ResourceEntry {
    uint32_t type;
    uint32_t id;
    const unsigned char* data;
    uint64_t size;
};

// Defined by the linker when some object of the program has the section; weak otherwise.
extern "C" const ResourceEntry __start_karvelle_res[] __attribute__((weak));
extern "C" const ResourceEntry __stop_karvelle_res[] __attribute__((weak));

namespace kernel {

bool FindResourceBlob(uint32_t type, uint32_t id, ResourceBlob* out) {
    const ResourceEntry* first = __start_karvelle_res;
    const ResourceEntry* last = __stop_karvelle_res;
    if (!first || !last) return false;
    for (const ResourceEntry* e = first; e < last; ++e) {
        if (e->type != type || e->id != id) continue;
        *out = ResourceBlob{e->data, size_t(e->size)};
        return true;
    }
    return false;
}

} // namespace kernel
