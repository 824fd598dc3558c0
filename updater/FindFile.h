// The entries of a folder that match a wildcard pattern, "." and ".." left out.
#pragma once

#include <windows.h>

#include <string>

#include "framework/core/Noncopyable.h"

namespace Qorvane {

class FindFile : public Vesk::Noncopyable {
public:
    FindFile() = default;
    // Closes a search still open; a failure goes to the error callback.
    ~FindFile();

    // No match, or no such folder, leaves the iterator invalid; nothing is reported.
    void Open(const wchar_t* pattern);
    bool IsValid() const { return search != nullptr; }
    // The current entry, its attributes as the system lists them.
    const WIN32_FIND_DATAW& Entry() const { return entry; }
    std::wstring GetFileName() const { return entry.cFileName; }
    // The end of the listing closes the search; any other failure goes to the error callback.
    void Next();

private:
    bool isDotEntry() const;
    void close();

    HANDLE search = nullptr;
    WIN32_FIND_DATAW entry{};
};

} // namespace Qorvane
