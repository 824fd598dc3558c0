// Folder listings by wildcard over opendir/readdir, each entry described by lstat.
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "errors.h"
#include "file.h"
#include "wcharconv.h"

namespace kernel {

// What a search keeps between calls: the open folder stream, which remembers the position, and the
// mask. The stream closes with the last reference, so the error returns in FindFirstFileW need no
// cleanup.
struct Find : Object {
    DIR* dir = nullptr;
    std::string folder;
    std::wstring mask;
    std::string pattern; // as given, for the test hook
    ~Find() override {
        if (dir) ::closedir(dir);
    }
};

} // namespace kernel

namespace {

wint_t folded(wchar_t c) {
    return std::towlower(wint_t(c));
}

// '*' matches any run of characters, '?' one; letters match in either case.
bool matches(const wchar_t* mask, const wchar_t* name) {
    // star is the last '*' seen and resume the place in name where its run currently ends. On a
    // mismatch the run grows by one character and matching restarts behind the star. With "*ab"
    // against "aab", 'b' fails on the second 'a'; the star then takes the first 'a' and "ab"
    // matches the rest.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*mask == L'*') {
            star = mask++;
            resume = name;
        } else if (*mask && (*mask == L'?' || folded(*mask) == folded(*name))) {
            ++mask, ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" accepts "a".
    while (*mask == L'*')
        ++mask;
    return *mask == L'\0';
}

DWORD attributesOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
    if (!S_ISREG(st.st_mode)) return FILE_ATTRIBUTE_DEVICE;
    return FILE_ATTRIBUTE_NORMAL;
}

// The next matching entry into data; false with the last error set at the end or on a failure.
bool nextEntry(kernel::Find& find, LPWIN32_FIND_DATAW data, const char* api) {
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it must be cleared before each call.
        errno = 0;
        dirent* entry = ::readdir(find.dir);
        if (!entry) {
            if (errno != 0) return kernel::FailErrno(api, "readdir", errno, false);
            return kernel::Fail(api, "readdir", ERROR_NO_MORE_FILES, false);
        }
        std::wstring name = WideText::FromUtf8(entry->d_name);
        // A name must fit cFileName with its terminator, so longer ones are passed over. "." and
        // ".." are not filtered out and appear if the mask matches them.
        if (!matches(find.mask.c_str(), name.c_str()) || name.size() >= MAX_PATH) continue;
        struct stat st;
        // The entry may have been deleted since readdir returned it; it is skipped and the listing
        // goes on.
        if (::lstat((find.folder + "/" + entry->d_name).c_str(), &st) != 0) continue;
        *data = WIN32_FIND_DATAW{};
        data->dwFileAttributes = attributesOf(st);
        data->nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
        data->nFileSizeLow = DWORD(st.st_size);
        std::wmemcpy(data->cFileName, name.c_str(), name.size() + 1);
        return true;
    }
}

} // namespace

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!pattern || !data)
        return kernel::Fail("FindFirstFileW", "arguments", ERROR_INVALID_PARAMETER,
                            INVALID_HANDLE_VALUE);
    auto find = std::make_shared<kernel::Find>();
    find->pattern = WideText::ToNativePath(pattern);
    if (kernel::FileCallRefused("FindFirstFileW", find->pattern)) return INVALID_HANDLE_VALUE;
    size_t slash = find->pattern.rfind('/');
    find->folder = slash == std::string::npos ? "."
                   : slash == 0               ? "/"
                                              : find->pattern.substr(0, slash);
    find->mask = WideText::FromUtf8(slash == std::string::npos ? find->pattern
                                                               : find->pattern.substr(slash + 1));
    find->dir = ::opendir(find->folder.c_str());
    if (!find->dir) {
        int err = errno;
        kernel::Fail("FindFirstFileW", "opendir",
                     err == ENOENT ? DWORD(ERROR_PATH_NOT_FOUND) : kernel::ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    // The first entry is fetched before a handle is made, so a search without a match never enters
    // the table.
    if (!nextEntry(*find, data, "FindFirstFileW")) {
        // Nothing found at all is reported as ERROR_FILE_NOT_FOUND; ERROR_NO_MORE_FILES is left to
        // mean that FindNextFileW reached the end.
        if (GetLastError() == ERROR_NO_MORE_FILES)
            return kernel::Fail("FindFirstFileW", "match", ERROR_FILE_NOT_FOUND,
                                INVALID_HANDLE_VALUE);
        return INVALID_HANDLE_VALUE;
    }
    return kernel::Insert(std::move(find));
}

BOOL WINAPI FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
    auto find = kernel::LookupAs<kernel::Find>(search);
    if (!find || !data) return kernel::Fail("FindNextFileW", "lookup", ERROR_INVALID_HANDLE, FALSE);
    if (kernel::FileCallRefused("FindNextFileW", find->pattern)) return FALSE;
    // Continues from where the folder stream stands, so entries already returned are not
    // revisited.
    return nextEntry(*find, data, "FindNextFileW");
}

BOOL WINAPI FindClose(HANDLE search) {
    auto find = kernel::LookupAs<kernel::Find>(search);
    if (!find) return kernel::Fail("FindClose", "lookup", ERROR_INVALID_HANDLE, FALSE);
    if (kernel::FileCallRefused("FindClose", find->pattern)) return FALSE;
    // The local find still holds the search, so the folder stream stays open at least until this
    // call returns.
    kernel::Remove(search);
    return TRUE;
}
