// The file kind of kernel handle.
#pragma once

#include <string>

#include "handle_table.h"

namespace kernel {

struct File : Object {
    int fd = -1;
    std::string path; // as opened, for the test hook
    ~File() override;
};

// The file behind a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<File> LookupFile(HANDLE handle, const char* api);

// True when the test hook fails this call; the last error is then set.
bool FileCallRefused(const char* api, const std::string& path);

} // namespace kernel
