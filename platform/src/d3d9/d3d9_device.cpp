// Device creation, the render target, presentation and reset.
#include "d3d9_device.h"

#include <SDL.h>

#include <algorithm>

#include "d3d9_interface.h"
#include "d3d9_texture.h"
#include "d3d9_vertex_buffer.h"
#include "window/window_internal.h"

namespace d3d9 {
namespace {

// Checked before creation or Reset changes anything. A back buffer count of 0 passes and is turned
// into 1 by applyParameters.
bool validParameters(const D3DPRESENT_PARAMETERS* p) {
    if (!p || p->BackBufferCount > 1 || p->MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    // D3DFMT_UNKNOWN is accepted for a window only; applyParameters then settles on X8R8G8B8.
    if (p->BackBufferFormat != D3DFMT_X8R8G8B8 && p->BackBufferFormat != D3DFMT_A8R8G8B8 &&
        !(p->Windowed && p->BackBufferFormat == D3DFMT_UNKNOWN))
        return false;
    if (p->EnableAutoDepthStencil && p->AutoDepthStencilFormat != D3DFMT_D16) return false;
    // A zero size can be filled in from the window, which makes sense only in windowed mode.
    if (!p->Windowed && (p->BackBufferWidth == 0 || p->BackBufferHeight == 0)) return false;
    return true;
}

// A vertical-blank wait exists only where the display really refreshes at 60 Hz.
int swapIntervalFor(const D3DPRESENT_PARAMETERS& p) {
    // Every interval other than IMMEDIATE is treated alike: it waits at 60 Hz and does not wait at
    // 144 Hz, where one blank would be too short a frame.
    if (p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) return 0;
    return DisplayRefreshRate() == 60 ? 1 : 0;
}

} // namespace

// The pool counter is handed to the buffers and textures created here, the garbage list to
// textures; shared ownership allows both to outlive the device.
Device::Device(HWND window)
    : window(window), defaultPool(std::make_shared<std::atomic<int>>(0)),
      garbage(std::make_shared<TextureGarbage>()) {}

// Acquires in order: window check, GL context, GL entry points, device. Until the Device exists
// each failure undoes its own steps; afterwards the destructor does. The output stays null on
// every failure past its first line.
HRESULT Device::Create(HWND window, D3DPRESENT_PARAMETERS* parameters, Device** out) {
    *out = nullptr;
    SDL_Window* sdl = window::SdlWindow(window);
    if (!sdl || !IsWindow(window))
        return Fail("d3d9", "CreateDevice", "no such window", D3DERR_INVALIDCALL);
    if (!validParameters(parameters))
        return Fail("d3d9", "CreateDevice", "unsupported parameters", D3DERR_INVALIDCALL);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (!context) {
        SDL_Log("CreateDevice: SDL_GL_CreateContext: %s", SDL_GetError());
        return Fail("d3d9", "CreateDevice", "no OpenGL context", D3DERR_NOTAVAILABLE);
    }
    // Runs after context creation because SDL makes the new context current, and GL functions are
    // looked up against it.
    if (!gl::Load()) {
        SDL_GL_DeleteContext(context);
        return Fail("d3d9", "CreateDevice", "no framebuffer objects", D3DERR_NOTAVAILABLE);
    }
    Device* device = new Device(window);
    device->context = context;
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Kept so that CreateTexture can refuse oversized textures without asking GL.
    device->maxTextureSize = UINT(std::max(maxTexture, 0));
    // Attached before the first step that can fail, so that the DetachDevice in the destructor
    // always has its counterpart.
    window::AttachDevice(window);
    HRESULT hr = device->applyParameters(parameters);
    if (FAILED(hr)) {
        device->Release();
        return hr;
    }
    *out = device;
    return D3D_OK;
}

Device::~Device() {
    // Bindings are dropped before the garbage is deleted, and both before the context goes,
    // because GL objects can be deleted only while their context exists.
    state.stream = ComRef<VertexBuffer>();
    for (auto& texture : state.textures)
        texture = ComRef<Texture>();
    if (context) {
        makeCurrent();
        deleteGarbage();
        destroyTarget();
        SDL_GL_DeleteContext(context);
    }
    window::DetachDevice(window);
}

// GL calls act on the calling thread's current context, so entry points that use GL call this
// first. The helpers below, such as createTarget and clearTarget, rely on their caller having done
// so.
void Device::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != context)
        SDL_GL_MakeCurrent(window::SdlWindow(window), context);
}

// Shared by creation and Reset: window mode, target size, swap interval and default state.
HRESULT Device::applyParameters(D3DPRESENT_PARAMETERS* p) {
    SDL_Window* sdl = window::SdlWindow(window);
    makeCurrent();
    // Desktop fullscreen keeps the display's own mode, so the back buffer can differ in size from
    // the window; blitToWindow scales it.
    SDL_SetWindowFullscreen(sdl, p->Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Missing sizes are written back into the caller's structure. A request of 0 x 0 on a 1280 x
    // 720 window becomes 1280 x 720, and the lower bound of 1 prevents an empty target.
    if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        if (p->BackBufferWidth == 0) p->BackBufferWidth = UINT(std::max(w, 1));
        if (p->BackBufferHeight == 0) p->BackBufferHeight = UINT(std::max(h, 1));
    }
    if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (p->BackBufferCount == 0) p->BackBufferCount = 1;
    if (!createTarget(p->BackBufferWidth, p->BackBufferHeight, p->EnableAutoDepthStencil))
        return Fail("d3d9", "Reset", "render target", D3DERR_OUTOFVIDEOMEMORY);
    parameters = *p;
    swapInterval = swapIntervalFor(*p);
    SDL_GL_SetSwapInterval(swapInterval);
    // Comes after createTarget, since the default state depends on the new target's size.
    ResetState(state, p->EnableAutoDepthStencil != FALSE, target.width, target.height);
    // A scene left open does not survive a Reset.
    inScene = false;
    clearTarget();
    return D3D_OK;
}

// Replaces the old target. When the framebuffer turns out incomplete, the new names stay in
// target, where the next destroyTarget finds and deletes them.
bool Device::createTarget(UINT width, UINT height, bool depth) {
    destroyTarget();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any GL object is made, so this failure leaves nothing to delete.
    if (width > UINT(maxSize) || height > UINT(maxSize)) return false;
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Linear filtering serves the stretched draw in blitToWindow. It also avoids GL's default
    // minifying filter, which needs mipmaps and would leave this single-level texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at one edge from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates storage with undefined contents; applyParameters calls clearTarget before anything
    // is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl::GenFramebuffers(1, &target.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (depth) {
        // 16 bits, as the back buffer's depth format: coplanar draws resolve the same way.
        gl::GenRenderbuffers(1, &target.depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(width),
                                GLsizei(height));
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                    target.depth);
    }
    return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Device::destroyTarget() {
    owedDepth.clear();
    owedVertices.clear();
    // Each name is tested and then zeroed with the whole struct, so calling this with no target,
    // as on first creation, does nothing to GL objects.
    if (target.framebuffer) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::DeleteFramebuffers(1, &target.framebuffer);
    }
    if (target.depth) gl::DeleteRenderbuffers(1, &target.depth);
    if (target.color) glDeleteTextures(1, &target.color);
    target = RenderTarget{};
}

// The whole target starts black; later clears touch only the viewport.
void Device::clearTarget() {
    // glClear obeys the scissor and the write masks, so a leftover setting from an earlier draw
    // could spare part of the target.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (target.depth ? GL_DEPTH_BUFFER_BIT : 0));
    // GL state was changed behind the tracked state; marking it all dirty has it applied again.
    state.dirty = kDirtyAll;
}

HRESULT Device::TestCooperativeLevel() {
    // The device is never reported as lost, so callers that poll this get no cue to Reset.
    return D3D_OK;
}

// The structure is zeroed first, so a capability not set below reads as 0, meaning not offered.
HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return Fail("d3d9", "GetDeviceCaps", "no output", D3DERR_INVALIDCALL);
    *caps = D3DCAPS9{};
    makeCurrent();
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    // Any size works: no power-of-two or square restriction.
    caps->TextureCaps = 0;
    caps->MaxTextureWidth = DWORD(maxTexture);
    caps->MaxTextureHeight = DWORD(maxTexture);
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* p) {
    if (!validParameters(p))
        return Fail("d3d9", "Reset", "unsupported parameters", D3DERR_INVALIDCALL);
    // Direct3D 9 requires default-pool resources to be released before a Reset. Both checks come
    // before applyParameters, so a refused Reset leaves the present target intact.
    if (*defaultPool > 0)
        return Fail("d3d9", "Reset", "default-pool resources still exist", D3DERR_INVALIDCALL);
    return applyParameters(p);
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                        const RGNDATA* dirtyRegion) {
    if (sourceRect || destRect || destWindow || dirtyRegion)
        return Fail("d3d9", "Present", "only whole-buffer presentation is offered",
                    D3DERR_INVALIDCALL);
    if (inScene) return Fail("d3d9", "Present", "inside a scene", D3DERR_INVALIDCALL);
    makeCurrent();
    blitToWindow();
    SDL_GL_SwapWindow(window::SdlWindow(window));
    // Both ways of copying leave the window's framebuffer bound; without this, later drawing would
    // miss the target.
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    ++presents;
    return D3D_OK;
}

// Windowed: stretched to the client area. Fullscreen: scaled keeping the shape, black bars, onto
// whatever size the window really has.
void Device::blitToWindow() {
    int w = 0, h = 0;
    gl::DrawableSize(window::SdlWindow(window), &w, &h);
    int x = 0, y = 0, dw = w, dh = h;
    if (!parameters.Windowed && w > 0 && h > 0) {
        // The smaller ratio fits both axes. A 640 x 480 target on a 1920 x 1080 window scales by
        // 2.25 to 1440 x 1080, with x = 240 and y = 0.
        double scale = std::min(double(w) / target.width, double(h) / target.height);
        dw = int(target.width * scale + 0.5);
        dh = int(target.height * scale + 0.5);
        x = (w - dw) / 2;
        y = (h - dh) / 2;
    }
    // The copy needs an exact size match and a BlitFramebuffer entry point, which may be null;
    // plainDraws forces the textured draw.
    if (dw == int(target.width) && dh == int(target.height) && gl::BlitFramebuffer && !plainDraws) {
        copyToWindow(x, y);
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture is drawn as an ordinary quad, so tests, blending or culling left on by the scene
    // could alter or drop it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear ignores the viewport, so this blackens the whole window, bars included, before the
    // viewport narrows to the picture.
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(x, y, dw, dh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Takes the texel as it is; the default mode would multiply it by the current vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The target's row 0 is the top of the picture.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 1), glVertex2f(-1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, -1);
    glTexCoord2f(0, 0), glVertex2f(-1, 1);
    glTexCoord2f(1, 0), glVertex2f(1, 1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    state.dirty = kDirtyAll;
}

// Same size: a plain copy, rows reversed, no filtering; the window's margins (fullscreen on a
// display of another shape) are cleared first.
void Device::copyToWindow(int x, int y) {
    // Framebuffer blits obey the scissor test as clears do, so it must be off for both.
    glDisable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Centring makes x or y positive when a margin exists; without one the copy covers every pixel
    // and the clear is saved.
    if (x > 0 || y > 0) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    const GLint w = GLint(target.width), h = GLint(target.height);
    // The destination runs from y + h down to y, which reverses the rows: for a 480-row target at
    // y = 0, source row 0 lands at the window's top, GL row 479.
    gl::BlitFramebuffer(0, 0, w, h, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    state.dirty = kDirtyAll;
}

// There is no beam position to read: callers fall back to timers.
HRESULT Device::GetRasterStatus(UINT, D3DRASTER_STATUS* status) {
    // The output is zeroed although the call fails, so a caller that ignores the result reads no
    // stale values.
    if (status) *status = D3DRASTER_STATUS{};
    return D3DERR_INVALIDCALL;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE* sharedHandle) {
    if (!buffer) return Fail("d3d9", "CreateVertexBuffer", "no output", D3DERR_INVALIDCALL);
    *buffer = nullptr;
    if (sharedHandle)
        return Fail("d3d9", "CreateVertexBuffer", "shared handles are not offered",
                    D3DERR_INVALIDCALL);
    if (length == 0 || pool == D3DPOOL_SCRATCH)
        return Fail("d3d9", "CreateVertexBuffer", "arguments", D3DERR_INVALIDCALL);
    if (fvf != 0) {
        VertexLayout layout;
        // The length is checked only for a vertex format that DescribeFvf understands; other
        // formats, and an fvf of 0, pass without this check.
        if (DescribeFvf(fvf, &layout) && length < layout.size)
            return Fail("d3d9", "CreateVertexBuffer", "shorter than one vertex",
                        D3DERR_INVALIDCALL);
    }
    *buffer = new VertexBuffer(length, usage, fvf, pool, defaultPool);
    return D3D_OK;
}

// One level of A8R8G8B8 or X8R8G8B8; levels 0 (a full chain) also gives the one level.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    if (!texture) return Fail("d3d9", "CreateTexture", "no output", D3DERR_INVALIDCALL);
    *texture = nullptr;
    if (sharedHandle)
        return Fail("d3d9", "CreateTexture", "shared handles are not offered", D3DERR_INVALIDCALL);
    if (width == 0 || height == 0 || levels > 1)
        return Fail("d3d9", "CreateTexture", "arguments", D3DERR_INVALIDCALL);
    // Compared with the limit cached by Create, so no GL call or current context is needed here.
    if (width > maxTextureSize || height > maxTextureSize)
        return Fail("d3d9", "CreateTexture", "larger than the largest texture",
                    D3DERR_OUTOFVIDEOMEMORY);
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        return Fail("d3d9", "CreateTexture", "format", D3DERR_NOTAVAILABLE);
    if (pool == D3DPOOL_SCRATCH)
        return Fail("d3d9", "CreateTexture", "scratch pool", D3DERR_INVALIDCALL);
    *texture = new Texture(width, height, usage, format, pool, defaultPool, garbage);
    return D3D_OK;
}

// Scenes cause no GL work: the flag only enforces pairing, and Present refuses to run until
// EndScene has cleared it.
HRESULT Device::BeginScene() {
    if (inScene) return Fail("d3d9", "BeginScene", "scene already open", D3DERR_INVALIDCALL);
    inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene) return Fail("d3d9", "EndScene", "no scene open", D3DERR_INVALIDCALL);
    inScene = false;
    return D3D_OK;
}

} // namespace d3d9
