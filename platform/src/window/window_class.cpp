// Window classes, icons from the program's resources, cursors and stock objects.
#include <windows.h>

#include <SDL.h>
#include <png.h>

#include <map>
#include <memory>
#include <vector>

#include "kernel/errors.h"
#include "kernel/resource_table.h"
#include "window_internal.h"
#include "window_table.h"

namespace window {
namespace {

// Keeps two process-wide tables, window classes by name and decoded icons by resource id, behind
// the Win32 calls that fill them. LoadIconW finds an icon's resource, decodes it as a PNG into an
// SDL surface and hands out the address of the Icon as the handle; IconSurface turns that handle
// back into the surface by searching the table. RegisterClassExW stores the entries that FindClass
// looks up. An Icon's pixel buffer has to outlive its surface, which points into it.
struct Icon {
    std::vector<unsigned char> pixels; // RGBA rows
    SDL_Surface* surface = nullptr;
};

std::map<std::wstring, WindowClass>& classes() {
    // Allocated once and not freed, so no destructor runs at exit. Map nodes stay put when others
    // are added, which keeps the pointers from FindClass valid.
    static auto* table = new std::map<std::wstring, WindowClass>();
    return *table;
}

// Icons live for the whole process; the same id always gives the same handle.
std::map<uint32_t, Icon*>& icons() {
    static auto* table = new std::map<uint32_t, Icon*>();
    return *table;
}

// Stands for every system icon and cursor: something to hand out, nothing to draw.
HICON systemIcon() {
    static char marker;
    return reinterpret_cast<HICON>(&marker);
}

Icon* decodeIcon(const kernel::ResourceBlob& blob) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, blob.data, blob.size)) return nullptr;
    image.format = PNG_FORMAT_RGBA;
    auto icon = std::make_unique<Icon>();
    icon->pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, icon->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    // The surface borrows the pixel buffer, so the vector must not be resized from here on. A
    // 48-pixel-wide icon has rows of 48 * 4 = 192 bytes.
    icon->surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), int(image.width), int(image.height),
                                           32, int(image.width * 4), SDL_PIXELFORMAT_ABGR8888);
    return icon->surface ? icon.release() : nullptr;
}

} // namespace

const WindowClass* FindClass(const std::wstring& name) {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : &it->second;
}

SDL_Surface* IconSurface(HICON handle) {
    // Only addresses are compared, so the system icon's marker or an unknown handle is not
    // dereferenced and gives null.
    for (auto& [id, icon] : icons())
        if (reinterpret_cast<HICON>(icon) == handle) return icon->surface;
    return nullptr;
}

} // namespace window

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
        !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName))
        return kernel::Fail("RegisterClassExW", "arguments", ERROR_INVALID_PARAMETER, 0);
    auto& table = window::classes();
    std::wstring name = windowClass->lpszClassName;
    if (table.count(name))
        return kernel::Fail("RegisterClassExW", "insert", ERROR_CLASS_ALREADY_EXISTS, 0);
    table[name] = window::WindowClass{name, windowClass->lpfnWndProc, windowClass->hIcon};
    // The size is read after the insert: the first class gets 0xC001, the second 0xC002.
    return ATOM(0xC000 + table.size());
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (!instance) return window::systemIcon();
    if (!IS_INTRESOURCE(name))
        return kernel::Fail("LoadIconW", "name", ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    uint32_t id = uint32_t(reinterpret_cast<ULONG_PTR>(name));
    auto& table = window::icons();
    if (auto it = table.find(id); it != table.end()) return reinterpret_cast<HICON>(it->second);
    kernel::ResourceBlob blob;
    if (!kernel::FindResourceBlob(kernel::kResourceGroupIcon, id, &blob))
        return kernel::Fail("LoadIconW", "find", ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    window::Icon* icon = window::decodeIcon(blob);
    if (!icon) return kernel::Fail("LoadIconW", "decode", ERROR_RESOURCE_TYPE_NOT_FOUND, nullptr);
    // Stored only after a successful decode, so a failed load leaves no entry and the next call
    // tries again.
    table[id] = icon;
    return reinterpret_cast<HICON>(icon);
}

HCURSOR WINAPI LoadCursorW(HINSTANCE, LPCWSTR) {
    return window::systemIcon();
}

HGDIOBJ WINAPI GetStockObject(int object) {
    static char brush;
    return object == NULL_BRUSH ? &brush : nullptr;
}
