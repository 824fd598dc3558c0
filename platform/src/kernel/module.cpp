// The program's module handle, its version answer and the two system libraries the start-up probes.
#include <windows.h>

#include <cstring>
#include <cwctype>
#include <string_view>

#include "errors.h"

namespace {

// Fixed non-null values: nothing dereferences module handles.
HMODULE const kProgramModule = reinterpret_cast<HMODULE>(0x400000);
HMODULE const kD3d9Module = reinterpret_cast<HMODULE>(0x10001);
HMODULE const kDwmModule = reinterpret_cast<HMODULE>(0x10002);

bool sameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
    return true;
}

// Desktop composition cannot be switched here; the call succeeds and changes nothing.
HRESULT WINAPI dwmEnableComposition(UINT) {
    return S_OK;
}

} // namespace

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName) return kProgramModule;
    kernel::Fail("GetModuleHandleW", "lookup", ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName) {
    if (fileName && sameNameIgnoringCase(fileName, L"d3d9.dll")) return kD3d9Module;
    if (fileName && sameNameIgnoringCase(fileName, L"dwmapi.dll")) return kDwmModule;
    kernel::Fail("LoadLibraryW", "lookup", ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// The extended Direct3D factory is not offered: callers take the plain path.
FARPROC WINAPI GetProcAddress(HMODULE module, const char* procName) {
    if (module == kDwmModule && procName && std::strcmp(procName, "DwmEnableComposition") == 0)
        // Through void(*)(), which converts to and from any function pointer type.
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&dwmEnableComposition));
    kernel::Fail("GetProcAddress", "lookup", ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    if (module == kD3d9Module || module == kDwmModule) return TRUE;
    kernel::Fail("FreeLibrary", "lookup", ERROR_INVALID_HANDLE);
    return FALSE;
}

// Reports the version the program was made for (6.1, build 7601).
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        kernel::Fail("GetVersionExW", "size", ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}
