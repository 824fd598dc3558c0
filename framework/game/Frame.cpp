/*
 * Sets up the window, Direct3D, the frame pacer and input, then runs the frame loop until no panel
 * is left. Each turn dispatches messages, reads input, calls the listeners, updates the panels,
 * draws them, waits out the frame period and presents. Window messages reach the same singleton
 * through WindowProc, so closing the window or switching modes changes state that the loop reads
 * afterwards. Initialize has to come before Run, and its steps build on each other: display mode,
 * window, device, pacer. The panel and listener lists use the main-thread heap, so they belong to
 * that thread alone.
 */
#include "Frame.h"

#include <mmsystem.h>
#include <dinput.h>
#include <objbase.h>

#ifndef _WIN32
#include <layer_display.h>
#endif

#include "FPSControler.h"
#include "framework/core/CollectMemory.h"
#include "framework/core/DefaultClock.h"
#include "framework/core/ErrorCallback.h"
#include "framework/core/PerformanceClock.h"
#include "graphics/Graphics.h"
#include "graphics/Graphics2D.h"
#include "graphics/Graphics3D.h"
#include "input/Joystick.h"
#include "input/Keyboard.h"

namespace Vesk::Game {

// Not self-registered: that would call GetInstance while the static Frame, which holds this
// member, is still being constructed.
Frame::GCExecuter::GCExecuter() : FrameListener(60, false) {}

void Frame::GCExecuter::OnFrame() {
    CollectMemory();
}

Frame::Frame() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
    listeners.push_back(&collector);
    // Asks for 1 ms timer resolution; the destructor's timeEndPeriod must pass the same value.
    timeBeginPeriod(1);
}

Frame::~Frame() {
    timeEndPeriod(1);
    // Members would otherwise be destroyed after this body, hence after CoUninitialize. Clearing
    // them here lets the panels, the pacer with its device pointer, and Direct3D go while COM is
    // still up.
    listeners.clear();
    panels.clear();
    pacer.Reset();
    title.clear();
    direct3D.Reset();
    CoUninitialize();
}

Frame* Frame::GetInstance() {
    static Frame instance;
    return &instance;
}

void Frame::Initialize(int showCommand) {
    // A width of 0 replaces both client sizes, even a height that was set. This comes first
    // because centredWindowRect reads them.
    if (clientWidth == 0) clientWidth = logicalWidth, clientHeight = logicalHeight;
    HMODULE module = GetModuleHandleW(nullptr);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // This and the other early returns leave initialized false, so SetWindowed goes on merely
    // recording its value.
    if (!GetVersionExW(&version)) return ReportLastError();
    extendedDirect3D = false;
    if (version.dwMajorVersion >= 6 && disableDesktopComposition) {
        HMODULE d3d9 = LoadLibraryW(L"d3d9.dll");
        if (!d3d9) return ErrorCallback(L"d3d9.dllが見つかりません。");
        // Only the plain interface is used: the extended factory is never exported here.
        FreeLibrary(d3d9);
        HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
        if (!dwm) return ErrorCallback(L"dwmapi.dllが見つかりません。");
        using EnableComposition = HRESULT(WINAPI*)(UINT);
        FARPROC proc = GetProcAddress(dwm, "DwmEnableComposition");
        // The argument 0 turns composition off. The export is looked up at run time, and the step
        // is skipped when it is absent.
        if (proc) reinterpret_cast<EnableComposition>(reinterpret_cast<void (*)()>(proc))(0);
        FreeLibrary(dwm);
    }
    // Must precede ChooseDisplayMode, which lists the adapter's modes through this object.
    createDirect3D();
#ifndef _WIN32
    LayerSetFullscreenModeSize(UINT(logicalWidth), UINT(logicalHeight));
#endif
    ChooseDisplayMode();
    // Has to be settled before createWindow, which picks the window's style and size from this
    // flag.
    if (noFullscreenMode) windowed = true;
    createWindow(module);
    Graphics::GetInstance()->Initialize(extendedDirect3D, direct3D);
    // Made after Graphics because it takes the device, whose beam it may measure in its
    // constructor.
    pacer = MakePtr<FPSControler>(60, waitForVerticalSync, chooseClock(),
                                  Graphics::GetInstance()->GetDevice());
    ShowWindow(window, showCommand);
    attachInput(module);
    initialized = true;
}

// The performance counter is kept only when it is valid and changes more often than the
// millisecond clock.
Ptr<Clock> Frame::chooseClock() {
    Ptr<DefaultClock> milliseconds = MakePtr<DefaultClock, 0, DefaultClockAllocator>();
    Ptr<PerformanceClock> performance = MakePtr<PerformanceClock, 0, PerformanceClockAllocator>();
    if (!performance->valid) usePerformanceCounter = false;
    if (usePerformanceCounter && !changesMoreOften(performance.Get(), milliseconds.Get()))
        usePerformanceCounter = false;
    if (usePerformanceCounter) return performance;
    return milliseconds;
}

// Counts the changes of both clocks for up to a second, until one has changed 60 times.
bool Frame::changesMoreOften(Clock* performance, Clock* milliseconds) {
    // The unsigned difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const DWORD t0 = timeGetTime();
    uint64_t lastMilliseconds = milliseconds->GetTime();
    uint64_t lastPerformance = performance->GetTime();
    int millisecondChanges = 0, performanceChanges = 0;
    while (timeGetTime() - t0 < 1000) {
        if (performanceChanges >= 60) break;
        uint64_t now = milliseconds->GetTime();
        if (now != lastMilliseconds) ++millisecondChanges, lastMilliseconds = now;
        now = performance->GetTime();
        if (now != lastPerformance) ++performanceChanges, lastPerformance = now;
        if (millisecondChanges >= 60) break;
    }
    // A tie counts as false. A fine counter that changes on every reading gets to 60 within about
    // 60 turns, while the millisecond clock has hardly moved; a stuck one loses 0 to 60.
    return performanceChanges > millisecondChanges;
}

// The input objects keep the DirectInput interface; the Frame lets go of its own handle.
void Frame::attachInput(HMODULE module) {
    void* made = nullptr;
    HRESULT hr =
        DirectInput8Create(module, DIRECTINPUT_VERSION, IID_IDirectInput8W, &made, nullptr);
    // A failure is only reported: Initialize carries on with neither input object attached.
    if (FAILED(hr) || !made) return ErrorCallback(L"DirectInput8の初期化に失敗しました。");
    Ptr<IDirectInput8W> input = MakeComPtr<IDirectInput8W>(static_cast<IDirectInput8W*>(made));
    Keyboard::GetInstance()->Attach(input);
    Joystick::GetInstance()->Attach(input);
}

void Frame::createDirect3D() {
    if (direct3D) return;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) return ErrorCallback(L"Direct3D9の初期化に失敗しました。");
    direct3D = MakeComPtr(d3d);
}

RECT Frame::centredWindowRect() const {
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    // AdjustWindowRect moves left and top below zero, so the outer size is a difference: with
    // 8-pixel borders a 640-wide client spans -8 to 648, which is 656.
    LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    LONG x = (screenWidth - width) / 2 + rect.left;
    LONG y = (screenHeight - height) / 2 + rect.top;
    return RECT{x, y, x + width, y + height};
}

void Frame::createWindow(HMODULE module) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = module;
    wc.hIcon =
        iconId ? LoadIconW(module, MAKEINTRESOURCEW(iconId)) : LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // With a null brush the system does not erase the client area between presented frames.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = title.c_str();
    if (!RegisterClassExW(&wc)) return ReportLastError();
    if (windowed) {
        RECT r = centredWindowRect();
        // The style has no sizing border or maximize box, so the user cannot resize the window by
        // dragging. It stays hidden until Initialize calls ShowWindow.
        window =
            CreateWindowExW(0, title.c_str(), title.c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, module, nullptr);
    } else {
        window = CreateWindowExW(0, title.c_str(), title.c_str(), WS_POPUP, 0, 0,
                                 int(fullscreenMode.Width), int(fullscreenMode.Height), nullptr,
                                 nullptr, module, nullptr);
    }
    if (!window) ReportLastError();
}

void Frame::Run() {
    Graphics* graphics = Graphics::GetInstance();
    for (;;) {
        pumpMessages();
        Keyboard::GetInstance()->Update();
        Joystick::GetInstance()->Update();
        runListeners();
        if (!UpdatePanels()) return;
        if (graphics->deviceLost) {
            // Pacing goes on while the device is lost, which keeps this branch from spinning; the
            // pacer then uses the clock rather than the beam.
            pacer->Wait();
            if (graphics->GetDevice()->TestCooperativeLevel() != D3DERR_DEVICELOST)
                graphics->Restore();
            continue;
        }
        drawPanels();
        pumpMessages();
        // A fullscreen 60 Hz mode with vertical sync presents on the blank instead.
        if (!(waitForVerticalSync && !windowed && fullscreenMode.RefreshRate == 60)) pacer->Wait();
        present();
    }
}

void Frame::pumpMessages() {
    MSG msg;
    // Returns as soon as the queue is empty instead of blocking for a message.
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Frame::runListeners() {
    for (FrameListener* listener : listeners) {
        // With an interval of 60, 59 passes only count and the 60th calls OnFrame. The counter is
        // written after the call, so a listener must not destroy itself inside OnFrame.
        if (++listener->counter != listener->interval) continue;
        listener->OnFrame();
        listener->counter = 0;
    }
}

// Panels pushed during the pass are reached by the same walk; closed ones are updated too.
bool Frame::UpdatePanels() {
    for (auto it = panels.begin(); it != panels.end(); ++it)
        (*it)->Update();
    // Taken after the walk, so a panel pushed during it is already the top and gets no OnTop. With
    // A below B, B closing makes A the back and A is told. The pointer is only compared, as its
    // panel may be gone by then.
    Panel* top = panels.empty() ? nullptr : panels.back().Get();
    panels.remove_if([](const Ptr<Panel>& p) { return p->closed != 0; });
    if (panels.empty()) return false;
    if (panels.back().Get() != top) panels.back()->OnTop();
    return true;
}

void Frame::drawPanels() {
    Graphics* graphics = Graphics::GetInstance();
    Ptr<IDirect3DDevice9> device = graphics->GetDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Graphics2D* g2 = graphics->CreateGraphics2D();
    Graphics3D* g3 = nullptr;
    for (auto it = panels.begin(); it != panels.end(); ++it) {
        Ptr<Panel> panel = *it;
        if (panel->draws3D) {
            // Flushes the 2D work of the panels below first, so that this panel's 3D lands over
            // it.
            g2->accepter->Flush();
            if (!g3) g3 = graphics->CreateGraphics3D();
            // The first panel finds the depth buffer already cleared above. Later ones clear depth
            // alone, which keeps the picture below while their 3D is not hidden by older depths.
            if (it != panels.begin()) {
                if (graphics->sceneOpen) {
                    if (FAILED(device->EndScene())) ErrorCallback(L"EndScene関数に失敗しました。");
                    graphics->sceneOpen = false;
                }
                device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            }
            panel->Draw3D(g3);
            g3->accepter->Flush();
            g3->accepter->viewDirty = true;
            g3->accepter->projectionDirty = true;
        }
        panel->Draw2D(g2);
    }
    delete g2;
    delete g3;
}

void Frame::present() {
    HRESULT hr = Graphics::GetInstance()->GetDevice()->Present(nullptr, nullptr, nullptr, nullptr);
    // Run sees the loss on its next turn, through deviceLost.
    if (hr == D3DERR_DEVICELOST) Graphics::GetInstance()->OnDeviceLost();
}

void Frame::AddPanel(Ptr<Panel> panel) {
    if (!panels.empty()) panels.back()->OnCovered();
    panels.push_back(panel);
}

void Frame::CloseAllPanels() {
    // Only marks the panels. UpdatePanels removes them after its walk, so this can be called from
    // within a panel's Update.
    for (Ptr<Panel>& panel : panels)
        panel->closed = 1;
}

void Frame::SetWindowed(bool value) {
    // Stored before the device is restored, because GetPresentParameters derives the back buffer
    // size, refresh rate and interval from it.
    windowed = value;
    if (!initialized) return;
    if (noFullscreenMode) {
        windowed = true;
        return;
    }
    Graphics::GetInstance()->OnDeviceLost();
    Graphics::GetInstance()->Restore();
    if (windowed) {
        // The call replaces the whole style, so WS_VISIBLE has to be given again.
        SetWindowLongW(window, GWL_STYLE,
                       LONG(WS_VISIBLE | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
        RECT r = centredWindowRect();
        SetWindowPos(window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW);
    } else {
        SetWindowLongW(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, int(fullscreenMode.Width),
                     int(fullscreenMode.Height), SWP_SHOWWINDOW);
    }
}

// Alt+Enter toggles once per press: auto-repeats carry the previous-state bit (30).
LRESULT CALLBACK Frame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Frame* frame = GetInstance();
    switch (message) {
    case WM_DESTROY:
        // The next UpdatePanels still updates each panel once, then removes them; Run returns if
        // none was added meanwhile.
        frame->CloseAllPanels();
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN && !(lParam & (LPARAM(1) << 30)))
            frame->SetWindowed(!frame->windowed);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace Vesk::Game
