// Windows, the message pump, message boxes and icons, on the headless display.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform_test.h"

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by all windows made here and never emptied by makeWindow, so a test that counts messages
// clears it after the setup.
std::vector<Seen> seen;

// Records first and then forwards, so a message that the default procedure sends in turn is
// recorded after the one that caused it.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// The name serves as both class name and title. It must differ between calls, since registering a
// class name a second time fails.
HWND makeWindow(const wchar_t* name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(101));
    EXPECT_NE(RegisterClassExW(&wc), 0);
    return CreateWindowExW(0, name, name, WS_OVERLAPPED | WS_CAPTION, 10, 10, 64, 48, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// Handles only messages queued for this window and returns as soon as none is left; it does not
// wait for new ones. Dispatching is what brings a posted message to recordingProc.
void pump(HWND window) {
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST(Window, CloseReachesDestroyThroughTheDefaultProcedure) {
    HWND w = makeWindow(L"close test");
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOWDEFAULT);
    // Drops whatever creating and showing the window recorded, so the count below covers the close
    // alone.
    seen.clear();
    PlatformTest::PostWindowClose(w);
    pump(w);
    // Only WM_CLOSE is posted. DefWindowProcW answers it by destroying the window, which sends
    // WM_DESTROY straight to the procedure, hence two records from one queued message.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, UINT(WM_CLOSE));
    EXPECT_EQ(seen[1].message, UINT(WM_DESTROY));
    EXPECT_FALSE(IsWindow(w));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, w, 0, 0, PM_REMOVE));
}

TEST(Window, AltKeysAreSystemKeysAndRepeatsSetBit30) {
    HWND w = makeWindow(L"key test");
    ShowWindow(w, SW_SHOWDEFAULT);
    // Messages left from showing the window are handled before the clear, so that they cannot
    // appear among the four key messages.
    pump(w);
    seen.clear();
    PlatformTest::PostKey(w, VK_RETURN, true, true, false);
    PlatformTest::PostKey(w, VK_RETURN, true, true, true);
    PlatformTest::PostKey(w, VK_RETURN, false, true, false);
    PlatformTest::PostKey(w, 'A', true, false, false);
    pump(w);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(seen[0].wParam, WPARAM(VK_RETURN));
    // Bit 30 of lParam tells whether the key was already down, and bit 29 whether Alt was held.
    // The first press has only bit 29 of the two, and the repeat below adds bit 30.
    EXPECT_EQ(seen[0].lParam & (1 << 30), 0);
    EXPECT_NE(seen[0].lParam & (1 << 29), 0);
    EXPECT_EQ(seen[1].message, UINT(WM_SYSKEYDOWN));
    EXPECT_NE(seen[1].lParam & (1 << 30), 0);
    EXPECT_EQ(seen[2].message, UINT(WM_SYSKEYUP));
    EXPECT_EQ(seen[3].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(seen[3].wParam, WPARAM('A'));
    PlatformTest::PostKey(w, 'A', false, false, false); // the key state outlives the window
    pump(w);
    DestroyWindow(w);
}

TEST(Window, PeekFiltersByWindow) {
    HWND a = makeWindow(L"filter a");
    HWND b = makeWindow(L"filter b");
    pump(a);
    pump(b);
    PlatformTest::PostWindowClose(b);
    MSG msg;
    // The close waits in the queue for b, so a peek filtered to a must come back empty and must
    // not remove it.
    EXPECT_FALSE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_CLOSE));
    EXPECT_EQ(msg.hwnd, b);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Window, ClassesAreUniqueAndWindowsNeedOne) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = L"twice";
    EXPECT_NE(RegisterClassExW(&wc), 0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindowExW(0, L"no such class", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(Window, MetricsAndZeroInsetFrames) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    RECT r{0, 0, 800, 600};
    EXPECT_TRUE(AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE));
    // Frames take no space here: the window rectangle equals the client rectangle, so 800 by 600
    // stays as it was.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
}

TEST(Window, StyleAndPlacement) {
    HWND w = makeWindow(L"style test");
    SetWindowLongW(w, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE), LONG(WS_POPUP | WS_VISIBLE));
    EXPECT_TRUE(SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 80, 60, SWP_SHOWWINDOW));
    RECT r;
    ASSERT_TRUE(GetClientRect(w, &r));
    // A client rectangle starts at 0,0, so right and bottom are its width and height. They match
    // the 80 by 60 passed to SetWindowPos because the frame adds nothing.
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 60);
    DestroyWindow(w);
}

TEST(Window, IconComesFromTheResourceTable) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(module, MAKEINTRESOURCEW(101));
    EXPECT_NE(icon, nullptr);
    // Loading the same resource again gives the same handle, while an id without a resource gives
    // null.
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(101)), icon);
    EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
}

TEST(MessageBox, HandlerRecordsAndAnswers) {
    std::wstring text, caption;
    UINT type = 0;
    // The handler holds references to this test's locals, so it has to be taken out again before
    // they go out of scope.
    PlatformTest::SetMessageBoxHandler([&](const std::wstring& t, const std::wstring& c, UINT f) {
        text = t, caption = c, type = f;
        return IDYES;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"続けますか？", L"Karvelle", MB_YESNO | MB_ICONQUESTION),
              IDYES);
    EXPECT_EQ(text, L"続けますか？");
    EXPECT_EQ(caption, L"Karvelle");
    EXPECT_EQ(type, UINT(MB_YESNO | MB_ICONQUESTION));
    PlatformTest::SetMessageBoxHandler(nullptr);
}

TEST(MessageBox, WithoutADisplayYesNoAnswersNo) {
    // With this setting the call returns at once with a fixed answer: the declining button where
    // there is a choice, and OK where that is the only button.
    setenv("KARVELLE_MESSAGE_BOX", "stderr", 1);
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_YESNO | MB_ICONQUESTION, IDNO},
                 {MB_OK | MB_ICONWARNING, IDOK},
                 {MB_OKCANCEL, IDCANCEL}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.type), c.answer) << c.type;
    // The environment belongs to the whole process, so the setting would otherwise carry over into
    // later tests.
    unsetenv("KARVELLE_MESSAGE_BOX");
}

TEST(Modules, VersionAndTheTwoProbedLibraries) {
    OSVERSIONINFOW info{};
    // The size field is still zero, and the call fails until the caller has filled it in.
    EXPECT_FALSE(GetVersionExW(&info));
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_GE(info.dwMajorVersion, 6u);
    HMODULE d3d9 = LoadLibraryW(L"D3D9.DLL");
    ASSERT_NE(d3d9, nullptr);
    // The library loads but lacks this entry, so code that probes for it gets null and must do
    // without.
    EXPECT_EQ(GetProcAddress(d3d9, "Direct3DCreate9Ex"), nullptr);
    EXPECT_TRUE(FreeLibrary(d3d9));
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    ASSERT_NE(dwm, nullptr);
    // GetProcAddress returns a generic function pointer; it must be cast to the real signature,
    // calling convention included, before the call.
    auto enable = reinterpret_cast<HRESULT(WINAPI*)(UINT)>(
        reinterpret_cast<void (*)()>(GetProcAddress(dwm, "DwmEnableComposition")));
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable(0), S_OK);
    // Other names are refused, even that of a common system library.
    EXPECT_EQ(LoadLibraryW(L"user32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

} // namespace
