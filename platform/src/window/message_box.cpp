// Message boxes over SDL, callable from any thread, before any window and from small stacks.
#include <windows.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform_test.h"
#include "wcharconv.h"

namespace window {
namespace {

std::mutex& handlerMutex() {
    static auto* m = new std::mutex();
    return *m;
}

PlatformTest::MessageBoxHandler& handler() {
    static auto* h = new PlatformTest::MessageBoxHandler();
    return *h;
}

bool haveDisplay() {
    const char* mode = std::getenv("KARVELLE_MESSAGE_BOX");
    if (mode && std::string_view(mode) == "stderr") return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The answer of a box nobody can see or that was closed: the safe one.
int fallbackAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

Uint32 boxFlags(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

int showSdlBox(const std::string& text, const std::string& caption, UINT type) {
    SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
    };
    SDL_MessageBoxButtonData okCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
    };
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
         "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags = boxFlags(type);
    box.title = caption.c_str();
    box.message = text.c_str();
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
        box.buttons = yesNo, box.numbuttons = 2;
        break;
    case MB_OKCANCEL:
        box.buttons = okCancel, box.numbuttons = 2;
        break;
    default:
        box.buttons = ok, box.numbuttons = 1;
        break;
    }
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0) return fallbackAnswer(type);
    return answer;
}

} // namespace
} // namespace window

void PlatformTest::SetMessageBoxHandler(MessageBoxHandler h) {
    std::lock_guard<std::mutex> lock(window::handlerMutex());
    window::handler() = std::move(h);
}

int WINAPI MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::wstring wideText = text ? text : L"";
    std::wstring wideCaption = caption ? caption : L"Error";
    std::string utf8Text = WideText::ToUtf8(wideText);
    std::string utf8Caption = WideText::ToUtf8(wideCaption);
    // The box may show blanks where its font lacks the glyphs; the text is always here too.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    PlatformTest::MessageBoxHandler h;
    {
        std::lock_guard<std::mutex> lock(window::handlerMutex());
        h = window::handler();
    }
    if (h) return h(wideText, wideCaption, type);
    if (!window::haveDisplay()) return window::fallbackAnswer(type);
    // SDL's box needs more stack than a script or play thread may have left.
    int answer = IDOK;
    std::thread box([&] {
        answer = window::showSdlBox(utf8Text, utf8Caption, type);
        // SDL keeps per-thread error state that it frees only when asked.
        SDL_TLSCleanup();
    });
    box.join();
    return answer;
}
