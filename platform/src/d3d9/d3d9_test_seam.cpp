// Reading the device's target back for pixel tests.
#include "d3d9_device.h"

#include <algorithm>

#include "platform_test.h"
#include "window/window_internal.h"

namespace d3d9 {

// The target stores row 0 first, as D3D counts rows. BGRA bytes read as a little-endian u32 are
// exactly a D3DCOLOR.
std::vector<uint32_t> Device::ReadPixels(int x, int y, int width, int height) {
    // An area that does not fit is refused whole, not clipped, and gives an empty vector. On a
    // target 640 wide, x = 639 with width 1 passes and x = 640 does not.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || UINT(x + width) > target.width ||
        UINT(y + height) > target.height)
        return {};
    makeCurrent();
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    std::vector<uint32_t> pixels(size_t(width) * height);
    // Rows must come back without padding to fit the vector. Under an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

// What Present would show: the target put onto the window's back buffer, read before any swap.
std::vector<uint32_t> Device::ReadWindow(int* width, int* height) {
    makeCurrent();
    blitToWindow();
    // The size comes from the window's drawable, which may differ from the target's, and it sets
    // the length of the vectors below.
    gl::DrawableSize(window::SdlWindow(window), width, height);
    // Framebuffer 0 is the window's own. The target is bound again after the read, so that later
    // drawing does not land in the window.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<uint32_t> rows(size_t(*width) * size_t(*height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, *width, *height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    std::vector<uint32_t> pixels(rows.size());
    // OpenGL counts window rows from the bottom, so they are turned over here: with a height of
    // 480, output row 0 is taken from row 479.
    for (int y = 0; y < *height; ++y)
        std::copy_n(&rows[size_t(*height - 1 - y) * size_t(*width)], *width,
                    &pixels[size_t(y) * size_t(*width)]);
    return pixels;
}

} // namespace d3d9

namespace {

d3d9::Device* layerDevice(IDirect3DDevice9* device) {
    // Null for a null pointer or for a device of another class. The functions below then return an
    // empty or neutral result, or do nothing.
    return dynamic_cast<d3d9::Device*>(device);
}

} // namespace

std::vector<uint32_t> PlatformTest::ReadBackBuffer(IDirect3DDevice9* device, int x, int y,
                                                   int width, int height) {
    d3d9::Device* d = layerDevice(device);
    return d ? d->ReadPixels(x, y, width, height) : std::vector<uint32_t>();
}

// The size is zeroed first, so it matches the empty result when there is no device to read.
std::vector<uint32_t> PlatformTest::ReadWindow(IDirect3DDevice9* device, int* width, int* height) {
    *width = *height = 0;
    d3d9::Device* d = layerDevice(device);
    return d ? d->ReadWindow(width, height) : std::vector<uint32_t>();
}

uint64_t PlatformTest::PresentCount(IDirect3DDevice9* device) {
    d3d9::Device* d = layerDevice(device);
    return d ? d->PresentCount() : 0;
}

int PlatformTest::SwapInterval(IDirect3DDevice9* device) {
    d3d9::Device* d = layerDevice(device);
    // Without a device the answer is -1, because 0 is itself a valid interval, meaning no wait for
    // the display.
    return d ? d->SwapInterval() : -1;
}

uint64_t PlatformTest::DrawCount(IDirect3DDevice9* device) {
    d3d9::Device* d = layerDevice(device);
    // A 0 here can mean either no draws or no device of this class.
    return d ? d->DrawCount() : 0;
}

bool PlatformTest::StatePending(IDirect3DDevice9* device) {
    d3d9::Device* d = layerDevice(device);
    return d && d->StatePending();
}

void PlatformTest::DiscardDraws(IDirect3DDevice9* device, bool discard) {
    // The switch is set on this one device and skipped silently when the cast fails.
    if (d3d9::Device* d = layerDevice(device)) d->DiscardDraws(discard);
}

void PlatformTest::PlainDraws(IDirect3DDevice9* device, bool plain) {
    if (d3d9::Device* d = layerDevice(device)) d->PlainDraws(plain);
}

void PlatformTest::CountCoverage(IDirect3DDevice9* device, bool count) {
    if (d3d9::Device* d = layerDevice(device)) d->CountCoverage(count);
}

double PlatformTest::CoveredPixels(IDirect3DDevice9* device) {
    d3d9::Device* d = layerDevice(device);
    return d ? d->CoveredPixels() : 0;
}
