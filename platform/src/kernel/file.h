// The file kind of kernel handle.
#pragma once

#include "handle_table.h"

namespace kernel {

struct File : Object {
    int fd = -1;
    ~File() override;
};

// The file behind a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<File> LookupFile(HANDLE handle, const char* api);

} // namespace kernel
