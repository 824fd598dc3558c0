// A window's pixels read back from the X display, as the player sees them.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace E2e {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    explicit operator bool() const { return !pixels.empty(); }
    // 0xRRGGBB of one pixel.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Sum of the red, green and blue of every pixel of the rectangle.
    uint64_t Brightness(int x, int y, int w, int h) const {
        uint64_t sum = 0;
        for (int j = y; j < y + h && j < height; ++j)
            for (int i = x; i < x + w && i < width; ++i) {
                uint32_t c = At(i, j);
                sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
            }
        return sum;
    }
    size_t DistinctColours() const {
        std::vector<uint32_t> sorted = pixels;
        std::sort(sorted.begin(), sorted.end());
        return size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }
};

// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
inline Picture CaptureWindow(::Display* display, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return {};
    XImage* image =
        XGetImage(display, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image) return {};
    Picture p{a.width, a.height, std::vector<uint32_t>(size_t(a.width) * size_t(a.height))};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            p.pixels[size_t(y) * size_t(a.width) + size_t(x)] =
                uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

} // namespace E2e
