#include "gl_api.h"

#include <SDL.h>

#include <string>

namespace d3d9::gl {

PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;

namespace {

// The core names first, then the EXT ones of older 2.1 drivers (same values, same signatures).
template <class F> bool load(F& target, const char* name) {
    void* p = SDL_GL_GetProcAddress(name);
    if (!p) p = SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str());
    target = reinterpret_cast<F>(p);
    return p != nullptr;
}

} // namespace

bool Load() {
    bool ok = true;
    ok &= load(GenFramebuffers, "glGenFramebuffers");
    ok &= load(DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= load(BindFramebuffer, "glBindFramebuffer");
    ok &= load(FramebufferTexture2D, "glFramebufferTexture2D");
    ok &= load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= load(GenRenderbuffers, "glGenRenderbuffers");
    ok &= load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= load(BindRenderbuffer, "glBindRenderbuffer");
    ok &= load(RenderbufferStorage, "glRenderbufferStorage");
    return ok;
}

} // namespace d3d9::gl
