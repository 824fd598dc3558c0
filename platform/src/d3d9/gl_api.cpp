#include "gl_api.h"

#include <SDL.h>

#include <string>

namespace d3d9::gl {

#define D3D9_GL_DEFINE(type, name) type name;
D3D9_GL_ENTRY_POINTS(D3D9_GL_DEFINE)
#undef D3D9_GL_DEFINE
PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;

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
#define D3D9_GL_LOAD(type, name) ok &= load(name, "gl" #name);
    D3D9_GL_ENTRY_POINTS(D3D9_GL_LOAD)
#undef D3D9_GL_LOAD
    load(BlitFramebuffer, "glBlitFramebuffer");
    return ok;
}

} // namespace d3d9::gl
