// Resources linked into the program: entries that the build places in one section from blobs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kernel {

// Resource types as the program names them.
constexpr uint32_t kResourceRcData = 10;
constexpr uint32_t kResourceGroupIcon = 14;

struct ResourceBlob {
    const unsigned char* data;
    size_t size;
};

// False when the program carries no such resource.
bool FindResourceBlob(uint32_t type, uint32_t id, ResourceBlob* out);

} // namespace kernel
