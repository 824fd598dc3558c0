// The program's module handle and path, its version answer, the two system libraries the start-up
// probes, and comparing names ignoring case.
#include "module.h"

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <string_view>
#include <unistd.h>

#include "errors.h"
#include "wcharconv.h"

namespace {

// Fixed non-null values: nothing dereferences module handles.
HMODULE const kProgramModule = kernel::ProgramModule();
// The two values differ from each other and from ProgramModule(), which matters because the calls
// below tell modules apart by value alone.
HMODULE const kD3d9Module = reinterpret_cast<HMODULE>(0x10001);
HMODULE const kDwmModule = reinterpret_cast<HMODULE>(0x10002);

// ASCII capitals are folded by arithmetic, so L'I' gives L'i' in any locale; towlower, which
// follows the current C locale, handles the rest.
wint_t folded(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wint_t(c - L'A' + L'a') : std::towlower(wint_t(c));
}

bool sameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

// Desktop composition cannot be switched here; the call succeeds and changes nothing.
HRESULT WINAPI dwmEnableComposition(UINT) {
    return S_OK;
}

} // namespace

namespace kernel {

bool ReadLink(const std::string& link, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        // readlink cuts a long target without an error, so a full buffer may hold only part of it:
        // a target of exactly 256 bytes is read again with 512. It adds no NUL either, hence the
        // explicit length.
        if (size_t(n) < buffer.size()) {
            target.assign(buffer.data(), size_t(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

DWORD CopyModulePath(const std::string& path, LPWSTR buffer, DWORD size, const char* api) {
    if (!buffer || size == 0) return Fail(api, "copy", ERROR_INSUFFICIENT_BUFFER, 0);
    std::wstring wide = WideText::FromUtf8(path);
    // Strictly less, to leave room for the NUL: 9 characters need a size of 10. With a size of 5,
    // the code below writes 4 characters and the NUL and returns 5.
    if (wide.size() < size) {
        std::wmemcpy(buffer, wide.data(), wide.size());
        buffer[wide.size()] = L'\0';
        return DWORD(wide.size());
    }
    std::wmemcpy(buffer, wide.data(), size - 1);
    buffer[size - 1] = L'\0';
    return Fail(api, "copy", ERROR_INSUFFICIENT_BUFFER, size);
}

} // namespace kernel

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName) return kProgramModule;
    return kernel::Fail("GetModuleHandleW", "lookup", ERROR_MOD_NOT_FOUND, nullptr);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName) {
    // The whole string must match, so a name with a folder in front is not found.
    if (fileName && sameNameIgnoringCase(fileName, L"d3d9.dll")) return kD3d9Module;
    if (fileName && sameNameIgnoringCase(fileName, L"dwmapi.dll")) return kDwmModule;
    return kernel::Fail("LoadLibraryW", "lookup", ERROR_MOD_NOT_FOUND, nullptr);
}

// The extended Direct3D factory is not offered: callers take the plain path.
FARPROC WINAPI GetProcAddress(HMODULE module, const char* procName) {
    // The module is checked as well, so asking kD3d9Module for this name fails.
    if (module == kDwmModule && procName && std::strcmp(procName, "DwmEnableComposition") == 0)
        // Through void(*)(), which converts to and from any function pointer type.
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&dwmEnableComposition));
    return kernel::Fail("GetProcAddress", "lookup", ERROR_PROC_NOT_FOUND, nullptr);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    // No loads are counted: both handles are constants and stay valid after the call. The
    // program's own handle is refused.
    if (module == kD3d9Module || module == kDwmModule) return TRUE;
    return kernel::Fail("FreeLibrary", "lookup", ERROR_INVALID_HANDLE, FALSE);
}

// Reports the version the program was made for (6.1, build 7601).
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
    // Tested before the first write, so a structure of another size is left untouched.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW))
        return kernel::Fail("GetVersionExW", "size", ERROR_INSUFFICIENT_BUFFER, FALSE);
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    // Null and the program's handle mean the same; the two library handles have no path to give.
    if (module && module != kProgramModule)
        return kernel::Fail("GetModuleFileNameW", "lookup", ERROR_MOD_NOT_FOUND, 0);
    std::string path;
    if (!kernel::ReadLink("/proc/self/exe", path))
        return kernel::FailErrno("GetModuleFileNameW", "readlink", errno, 0);
    return kernel::CopyModulePath(path, fileName, size, "GetModuleFileNameW");
}

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    // A null string sorts before any other, and two nulls are equal.
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    for (;; ++a, ++b) {
        wint_t x = folded(*a), y = folded(*b);
        if (x != y) return x < y ? -1 : 1;
        // Tested after the difference, so a shorter string sorts first: for "ab" and "abc", NUL
        // against 'c' has already returned -1.
        if (*a == L'\0') return 0;
    }
}
