// Putting the new files in place: each written whole under a name of its own first, then swapped
// in behind a backup, so that the installed names exist at every moment and a failure can go back.
#pragma once

#include <windows.h>

#include <vector>

#include "UpdateData.h"

namespace Qorvane {

// Clean-up on a failure path leaves the failure's own error for the report.
class KeepLastError {
public:
    KeepLastError() : error(GetLastError()) {}
    ~KeepLastError() { SetLastError(error); }

private:
    DWORD error;
};

// True when nothing is left under name (a missing file counts).
bool RemoveLeftover(const wchar_t* name);

// Writes name from pieces: a leftover is removed first, then the file is created exclusively
// (runnable when executable), written, flushed, closed and checked by its size. False, with the
// last error of the failing step and nothing left under name, when a step fails.
bool WriteNewFile(const wchar_t* name, const std::vector<ByteSpan>& pieces, bool executable);

class Commit {
public:
    // Removes a leftover backup, gives name the second name backup (a checked copy where the file
    // system cannot link the two), then moves newName over name. False at the first step that
    // fails, with its last error.
    bool Replace(const wchar_t* name, const wchar_t* newName, const wchar_t* backup);
    // Undoes the replacements in reverse: each old file back under its name, its backup name gone.
    // The last error stays as it was.
    void Undo();

private:
    struct Step {
        const wchar_t* name;
        const wchar_t* backup;
        bool replaced;
    };
    std::vector<Step> done;
};

} // namespace Qorvane
