// The OpenGL 2.1 entry points of the device, with the framebuffer-object calls loaded at run time.
#pragma once

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

// The entry points loaded at run time: X(type of the pointer, name without the gl prefix).
#define D3D9_GL_ENTRY_POINTS(X)                                                                    \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                     \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                 \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)

struct SDL_Window;

namespace d3d9::gl {

#define D3D9_GL_DECLARE(type, name) extern type name;
D3D9_GL_ENTRY_POINTS(D3D9_GL_DECLARE)
#undef D3D9_GL_DECLARE

// Optional: null where the driver cannot blit between framebuffers.
extern PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;

// Loads the entry points for the current context; false when framebuffer objects are missing.
bool Load();

// The pixel size of the window the current context draws into, as the window system has it.
void DrawableSize(SDL_Window* window, int* width, int* height);

} // namespace d3d9::gl
