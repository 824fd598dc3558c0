// The application object: the window, the Direct3D object, the display settings, the panel stack,
// the frame listeners and the main loop.
#pragma once

#include <d3d9.h>
#include <windows.h>

#include <list>
#include <string>

#include "FrameListener.h"
#include "Panel.h"
#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Clock.h"
#include "framework/core/Ptr.h"

namespace Vesk::Game {

class FPSControler;

class Frame {
public:
    // Runs the memory clean-up every 60 frames.
    class GCExecuter : public FrameListener {
    public:
        GCExecuter();
        void OnFrame() override;
    };

    static Frame* GetInstance();

    void Initialize(int showCommand);
    // Returns when the panel list is empty after an update pass.
    void Run();
    void AddPanel(Ptr<Panel> panel);
    // One frame's panel pass: every panel updated bottom to top, the closed ones removed, a new
    // top told. False when the last panel has gone. Run calls it; tests drive it by itself.
    bool UpdatePanels();
    void CloseAllPanels();
    void SetWindowed(bool windowed);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void ChooseDisplayMode();
    // Refilled on every call; the address stays the same.
    D3DPRESENT_PARAMETERS* GetPresentParameters();

    // Settings, written by the start-up before Initialize.
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    // A width of 0 means the logical size.
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    std::wstring title = L"Vesk Game Window";
    // 0: the system's application icon.
    uint32_t iconId = 0;
    bool waitForVerticalSync = true;
    bool disableDesktopComposition = true;

    bool initialized = false;
    Ptr<IDirect3D9> direct3D;
    bool extendedDirect3D = false;
    bool windowed = true;
    bool usePerformanceCounter = true;
    HWND window = nullptr;
    D3DDISPLAYMODE fullscreenMode{};
    bool noFullscreenMode = false;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    Ptr<FPSControler> pacer;
    // Bottom first; the last element is the top.
    std::list<Ptr<Panel>, AllocatorForSTL<Ptr<Panel>, TlsfStaticAllocator>> panels;
    std::list<FrameListener*, AllocatorForSTL<FrameListener*, TlsfStaticAllocator>> listeners;

private:
    Frame();
    ~Frame();
    void createDirect3D();
    void createWindow(HMODULE module);
    Ptr<Clock> chooseClock();
    static bool changesMoreOften(Clock* performance, Clock* milliseconds);
    void attachInput(HMODULE module);
    // Outer position and size of the centred window for the client size.
    RECT centredWindowRect() const;
    void pumpMessages();
    void runListeners();
    void drawPanels();
    void present();

    GCExecuter collector;
    D3DPRESENT_PARAMETERS presentParameters{};
};

} // namespace Vesk::Game
