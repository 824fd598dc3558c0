/*
 * Walks a FindFirstFileW listing one entry at a time, with the search handle serving as both state
 * and validity flag. Opening steps past a leading dot entry through the same loop that advancing
 * uses.
 */
#include "FindFile.h"

#include <cwchar>

#include "framework/core/ErrorCallback.h"

namespace Qorvane {

FindFile::~FindFile() {
    if (search) close();
}

void FindFile::Open(const wchar_t* pattern) {
    if (search) close();
    HANDLE found = FindFirstFileW(pattern, &entry);
    if (found == INVALID_HANDLE_VALUE) return;
    search = found;
    if (isDotEntry()) Next();
}

void FindFile::Next() {
    while (search) {
        if (!FindNextFileW(search, &entry)) {
            if (GetLastError() == ERROR_NO_MORE_FILES) {
                close();
            } else {
                // Reported before FindClose, which could replace the last error that the report is
                // about.
                Vesk::ReportLastError();
                FindClose(search);
                search = nullptr;
            }
            return;
        }
        if (!isDotEntry()) return;
    }
}

bool FindFile::isDotEntry() const {
    return std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0;
}

void FindFile::close() {
    HANDLE closing = search;
    search = nullptr;
    if (!FindClose(closing)) Vesk::ReportLastError();
}

} // namespace Qorvane
