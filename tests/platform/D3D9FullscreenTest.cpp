// Presentation follows the window that really exists: with or without a window manager granting
// the fullscreen size, the window shows the whole picture, letterboxed, after each mode switch.
#include <d3d9.h>
#include <layer_display.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "D3D9TestDevice.h"
#include "window/window_internal.h"

// After GoogleTest (through D3D9TestDevice.h): these bring Xlib, whose None and Bool are macros.
#include <SDL.h>
#include <SDL_syswm.h>

#include "e2e/WindowCapture.h"

namespace {

using D3D9Testing::kHeight;
using D3D9Testing::kWidth;

constexpr uint32_t kGrey = 0x404040, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                   kWhite = 0xFFFFFF;
constexpr int kCorner = 8; // back-buffer pixels of each corner's square

struct Corner {
    const char* name;
    bool right, bottom;
    uint32_t colour;
};
constexpr Corner kCorners[] = {{"top left", false, false, kRed},
                               {"top right", true, false, kGreen},
                               {"bottom left", false, true, kBlue},
                               {"bottom right", true, true, kWhite}};

class D3D9Fullscreen : public D3D9Testing::DeviceTest {
protected:
    // A grey picture with a coloured square in each corner, presented.
    void present() {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000 | kGrey, 1.0f, 0);
        for (const Corner& c : kCorners) {
            const LONG x = c.right ? kWidth - kCorner : 0, y = c.bottom ? kHeight - kCorner : 0;
            D3DRECT r{x, y, x + kCorner, y + kCorner};
            device->Clear(1, &r, D3DCLEAR_TARGET, 0xFF000000 | c.colour, 1.0f, 0);
        }
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    Window xWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window::SdlWindow(window), &info)) return 0;
        return info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
    }
    // What is wrong with the window's pixels: the picture fills it at its shape, centred, black
    // around it, each corner's square inside its corner; empty when all is in place.
    std::string wrongPixels(const E2e::Picture& p) {
        if (!p) return "no read-back";
        const double scale = std::min(double(p.width) / kWidth, double(p.height) / kHeight);
        const int w = int(kWidth * scale + 0.5), h = int(kHeight * scale + 0.5);
        const int left = (p.width - w) / 2, top = (p.height - h) / 2;
        const int inset = int(kCorner * scale / 2); // the middle of each square
        auto at = [&](int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; };
        std::string wrong;
        for (const Corner& c : kCorners) {
            const int x = c.right ? left + w - 1 - inset : left + inset;
            const int y = c.bottom ? top + h - 1 - inset : top + inset;
            if (at(x, y) != c.colour) wrong += std::string(c.name) + " ";
        }
        if (at(left + w / 2, top + h / 2) != kGrey) wrong += "middle ";
        if (left > 0 && at(left / 2, p.height / 2) != 0) wrong += "left bar ";
        if (top > 0 && at(p.width / 2, top / 2) != 0) wrong += "top bar ";
        return wrong;
    }
    // Presents frame after frame as a game does, until the window shows the picture (a resized
    // window shows a swap a moment later) or a few seconds have passed.
    std::string shownWrong(Window w) {
        std::string wrong;
        for (int i = 0; i < 40; ++i) {
            present();
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
            wrong = wrongPixels(E2e::CaptureWindow(display, w));
            if (wrong.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return wrong;
    }
    std::string size(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, w, &a);
        return std::to_string(a.width) + "x" + std::to_string(a.height);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        DeviceTest::TearDown();
    }

    ::Display* display = XOpenDisplay(nullptr);
};

TEST_F(D3D9Fullscreen, WholePictureShowsAfterEachSwitch) {
    ASSERT_NE(display, nullptr);
    const Window w = xWindow();
    ASSERT_NE(w, 0u) << "an X11 window";
    ShowWindow(window, SW_SHOW);
    SetWindowPos(window, nullptr, 0, 0, 4 * kWidth, 4 * kHeight, SWP_NOMOVE);
    EXPECT_EQ(shownWrong(w), "") << "windowed";

    LayerSetFullscreenModeSize(kWidth, kHeight);
    D3DPRESENT_PARAMETERS p = D3D9Testing::WindowedParameters(window);
    p.Windowed = FALSE;
    buffer->Release();
    buffer = nullptr;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(shownWrong(w), "") << "fullscreen, window " << size(w);

    p.Windowed = TRUE;
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    SetWindowPos(window, nullptr, 0, 0, 4 * kWidth, 4 * kHeight, SWP_NOMOVE);
    EXPECT_EQ(shownWrong(w), "") << "windowed again, window " << size(w);
}

} // namespace
