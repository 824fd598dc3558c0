/*
 * Writes files under new names and swaps them over existing ones so that a failed run can be taken
 * back. A new file goes through exclusive creation, writing, flushing and a size check before it
 * counts as written. Commit then moves such files over the installed names and records each step
 * in done, which Undo walks backwards. Failure is passed up as false with the Win32 last error, so
 * clean-up on those paths holds a KeepLastError.
 */
#include "Install.h"

#include "layer_files.h"

namespace Qorvane {

namespace {

constexpr DWORD kReplaceFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

bool writeAll(HANDLE file, const std::vector<ByteSpan>& pieces, uint64_t& total) {
    for (ByteSpan piece : pieces) {
        DWORD written = 0;
        if (piece.size() > UINT32_MAX ||
            !WriteFile(file, piece.data(), DWORD(piece.size()), &written, nullptr))
            return false;
        // Counts the bytes asked for, not those in written, so a short write shows up as a
        // mismatch in hasSize.
        total += piece.size();
    }
    return true;
}

bool hasSize(const wchar_t* name, uint64_t expected) {
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // 0xFFFFFFFF is also a valid low half of a size, so the last error decides whether the call
    // failed.
    bool known = low != INVALID_FILE_SIZE || GetLastError() == ERROR_SUCCESS;
    bool closed = CloseHandle(file);
    if (!known || !closed) return false;
    if ((uint64_t(high) << 32 | low) == expected) return true;
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

bool readForCopy(const wchar_t* name, Bytes& out) {
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD size = GetFileSize(file, nullptr);
    bool ok = size != INVALID_FILE_SIZE || GetLastError() == ERROR_SUCCESS;
    DWORD read = 0;
    if (ok) {
        out.resize(size);
        ok = ReadFile(file, out.data(), size, &read, nullptr);
    }
    if (ok && read != size) SetLastError(ERROR_READ_FAULT), ok = false;
    // CloseHandle stands first so that the handle is closed even when ok is already false.
    return CloseHandle(file) && ok;
}

bool cannotLink(DWORD error) {
    return error == ERROR_NOT_SUPPORTED || error == ERROR_NOT_SAME_DEVICE ||
           error == ERROR_TOO_MANY_LINKS;
}

bool keepBackup(const wchar_t* backup, const wchar_t* name) {
    // A link needs no copying: the later move over name replaces just that name, and the old
    // content lives on under backup.
    if (CreateHardLinkW(backup, name, nullptr)) return true;
    if (!cannotLink(GetLastError())) return false;
    Bytes copy;
    return readForCopy(name, copy) && WriteNewFile(backup, {copy}, false);
}

} // namespace

bool RemoveLeftover(const wchar_t* name) {
    if (DeleteFileW(name)) return true;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool WriteNewFile(const wchar_t* name, const std::vector<ByteSpan>& pieces, bool executable) {
    if (!RemoveLeftover(name)) return false;
    HANDLE file = executable ? LayerCreateNewExecutableW(name)
                             : CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    uint64_t total = 0;
    bool written = writeAll(file, pieces, total) && FlushFileBuffers(file);
    if (!written) {
        KeepLastError keep;
        CloseHandle(file);
    } else if (!CloseHandle(file)) {
        written = false;
    }
    if (written && hasSize(name, total)) return true;
    KeepLastError keep;
    DeleteFileW(name);
    return false;
}

bool Commit::Replace(const wchar_t* name, const wchar_t* newName, const wchar_t* backup) {
    if (!RemoveLeftover(backup) || !keepBackup(backup, name)) return false;
    // Recorded before the move, so that Undo deletes the backup if the move fails. The step keeps
    // bare pointers, so the names must outlive the Commit.
    done.push_back({name, backup, false});
    if (!MoveFileExW(newName, name, kReplaceFlags)) return false;
    done.back().replaced = true;
    return true;
}

void Commit::Undo() {
    KeepLastError keep;
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        if (step->replaced)
            MoveFileExW(step->backup, step->name, kReplaceFlags);
        else
            DeleteFileW(step->backup);
    }
    done.clear();
}

} // namespace Qorvane
